#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "little_endian_writer.h"

namespace pelorine::test {

// Assembles PCX files for the tests: the 128-byte header, the run-length
// encoded scanlines and, when given, the trailing 256-colour palette.

struct PcxFields {
  uint8_t version = 5;
  uint8_t bits = 8;
  uint8_t planes = 1;
  uint16_t xmin = 0;
  uint16_t ymin = 0;
  uint16_t xmax = 0;
  uint16_t ymax = 0;
  uint16_t bytes_per_line = 0;
  std::vector<uint8_t> header_palette = {};  // up to 16 x R, G, B
  // Decoded data, each scanline `planes` lines of `bytes_per_line` bytes;
  // run-length encoded as one stream unless `encoded` is given.
  std::vector<uint8_t> scanlines = {};
  std::vector<uint8_t> encoded = {};
  std::vector<uint8_t> trailing_palette = {};  // 256 x R, G, B when given
};

inline std::vector<uint8_t> RunLengthEncode(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < data.size();) {
    size_t run = 1;
    while (i + run < data.size() && run < 63 && data[i + run] == data[i]) {
      ++run;
    }
    if (run > 1 || data[i] >= 0xC0) out.push_back(0xC0 | run);
    out.push_back(data[i]);
    i += run;
  }
  return out;
}

inline std::vector<uint8_t> BuildPcx(const PcxFields& fields) {
  std::vector<uint8_t> out = {0x0A, fields.version, 1, fields.bits};
  for (uint16_t value : {fields.xmin, fields.ymin, fields.xmax, fields.ymax}) {
    AppendLe(out, value, 2);
  }
  AppendLe(out, 72, 2);
  AppendLe(out, 72, 2);
  out.insert(out.end(), fields.header_palette.begin(),
             fields.header_palette.end());
  out.resize(65, 0);  // the planes byte
  out.push_back(fields.planes);
  AppendLe(out, fields.bytes_per_line, 2);
  AppendLe(out, 1, 2);  // palette information: colour
  out.resize(128, 0);
  const auto encoded = fields.encoded.empty()
                           ? RunLengthEncode(fields.scanlines)
                           : fields.encoded;
  out.insert(out.end(), encoded.begin(), encoded.end());
  if (!fields.trailing_palette.empty()) {
    out.push_back(0x0C);
    out.insert(out.end(), fields.trailing_palette.begin(),
               fields.trailing_palette.end());
  }
  return out;
}

}  // namespace pelorine::test
