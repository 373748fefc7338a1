#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dib_builder.h"
#include "little_endian_writer.h"

namespace pelorine::test {

// Assembles icon and cursor files for the tests: the directory, then each
// entry's data in directory order.

constexpr uint16_t kIcon = 1;
constexpr uint16_t kCursor = 2;

struct IconEntry {
  uint8_t width_byte = 0;
  uint8_t height_byte = 0;
  uint8_t colour_count = 0;
  std::vector<uint8_t> data = {};
  // Planes and bit count in icons, the hotspot in cursors.
  uint16_t field4 = 1;
  uint16_t field6 = 32;
};

inline std::vector<uint8_t> BuildIconFile(
    uint16_t type, const std::vector<IconEntry>& entries) {
  std::vector<uint8_t> out;
  AppendLe(out, 0, 2);
  AppendLe(out, type, 2);
  AppendLe(out, entries.size(), 2);
  size_t offset = 6 + 16 * entries.size();
  for (const IconEntry& entry : entries) {
    out.insert(out.end(),
               {entry.width_byte, entry.height_byte, entry.colour_count, 0});
    AppendLe(out, entry.field4, 2);
    AppendLe(out, entry.field6, 2);
    AppendLe(out, entry.data.size(), 4);
    AppendLe(out, offset, 4);
    offset += entry.data.size();
  }
  for (const IconEntry& entry : entries) {
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  return out;
}

// An opaque 24-bit bitmap entry `width` x 1, to tell entries apart.
inline std::vector<uint8_t> OpaqueIconEntry(int width) {
  return BuildIconDib({.width = width,
                       .height = 1,
                       .bits = 24,
                       .pixels = std::vector<uint32_t>(width, 0x336699),
                       .transparent = std::vector<uint32_t>(width, 0)});
}

}  // namespace pelorine::test
