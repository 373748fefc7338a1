/*
 * Turns 16- or 32-bit Windows bitmap pixels into 8-bit RGB through masks. Each Channel works out
 * its mask's shift and maximum once. PixelAt reads one little-endian pixel, and
 * DecodeBitFieldPixels walks the rows, reversing bottom-up order.
 */
#include "codecs/bmp/bitmap_bit_fields.h"

#include <bit>

#include "codecs/bmp/dib_pixels.h"

namespace pelorine {
namespace {

// One channel's mask: its bits are shifted down and their value scaled from
// the mask's range to 0-255, rounded.
class Channel {
 public:
  explicit Channel(uint32_t mask)
      : mask_(mask),
        shift_(mask == 0 ? 0 : std::countr_zero(mask)),
        top_(mask >> shift_) {}

  uint8_t operator()(uint32_t pixel) const {
    if (top_ == 0) return 0;
    const uint64_t value = (pixel & mask_) >> shift_;
    // Rounds to the nearest value, in 64 bits so a full 32-bit mask times 255 fits. Example: mask
    // 0x7C00 has shift 10 and top 31, so a value of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((value * 255 + top_ / 2) / top_);
  }

 private:
  uint32_t mask_;
  int shift_;
  uint64_t top_;
};

uint32_t PixelAt(const uint8_t* row, size_t x, int bits_per_pixel) {
  if (bits_per_pixel == 16) {
    const uint8_t* pixel = row + x * 2;
    // Bytes are assembled little-endian, the lowest byte first.
    return pixel[0] | uint32_t{pixel[1]} << 8;
  }
  const uint8_t* pixel = row + x * 4;
  return pixel[0] | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16 |
         uint32_t{pixel[3]} << 24;
}

}  // namespace

bool DecodeBitFieldPixels(Bytes pixels, int bits_per_pixel, bool top_down,
                          const BitFieldMasks& masks, RgbImage& image) {
  if (bits_per_pixel != 16 && bits_per_pixel != 32) return false;
  const int width = image.width;
  const int height = image.height;
  const auto needed = DibPixelArraySize(width, height, bits_per_pixel);
  const auto stride = DibRowStride(width, bits_per_pixel);
  // Every check comes before the first write, so a failed call leaves the image untouched.
  if (!needed || !stride || pixels.size() < *needed) return false;
  const Channel red(masks.red);
  const Channel green(masks.green);
  const Channel blue(masks.blue);
  for (int y = 0; y < height; ++y) {
    // Bottom-up arrays store the last picture row first, so output row 0 reads stored row height -
    // 1.
    const size_t stored_row = top_down ? y : height - 1 - y;
    const uint8_t* row = pixels.data() + stored_row * *stride;
    uint8_t* out = image.row(y);
    for (size_t x = 0; x < static_cast<size_t>(width); ++x, out += 3) {
      const uint32_t pixel = PixelAt(row, x, bits_per_pixel);
      out[0] = red(pixel);
      out[1] = green(pixel);
      out[2] = blue(pixel);
    }
  }
  return true;
}

}  // namespace pelorine
