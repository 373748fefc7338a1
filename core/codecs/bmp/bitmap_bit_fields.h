#pragma once

#include <cstdint>

#include "image/bytes.h"
#include "image/rgb_image.h"

namespace pelorine {

// Where red, green and blue lie in a 16- or 32-bit pixel of a Windows bitmap
// with bit fields. A pixel's alpha bits, if any, are ignored, as the fourth
// byte of an uncompressed 32-bit pixel is.
struct BitFieldMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
};

// The layout of 16-bit pixels without masks: five bits each, red highest.
inline constexpr BitFieldMasks kFiveFiveFive = {0x7C00, 0x03E0, 0x001F};

// Fills `image` (already sized) from a pixel array of 16 or 32 bits per
// pixel, little-endian, rows padded to four bytes, bottom row first unless
// `top_down`. Each channel's bits are widened to 8 (a mask of n bits gives
// its n-bit value scaled to 0-255; an empty mask gives 0). The array must
// hold the rows the image needs, the last one perhaps without its padding;
// false, and nothing written, when it does not.
bool DecodeBitFieldPixels(Bytes pixels, int bits_per_pixel, bool top_down,
                          const BitFieldMasks& masks, RgbImage& image);

}  // namespace pelorine
