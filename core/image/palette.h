#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/rgb_image.h"

namespace pelorine {

// The colours of an indexed picture, held without allocating. Entries that
// the file does not give stay black, so any 8-bit index reads a colour.
using Palette = std::array<Rgb, 256>;

// The `bits_per_pixel` bits (1, 2, 4 or 8) of pixel `x` of a packed row,
// most significant bits first.
inline uint8_t PackedIndex(const uint8_t* row, size_t x, int bits_per_pixel) {
  const size_t bit = x * static_cast<size_t>(bits_per_pixel);
  const int shift = 8 - bits_per_pixel - static_cast<int>(bit % 8);
  return static_cast<uint8_t>((row[bit / 8] >> shift) &
                              ((1u << bits_per_pixel) - 1));
}

}  // namespace pelorine
