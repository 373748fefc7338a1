#include "codecs/bmp/bitmap_run_length.h"

#include <algorithm>
#include <cstdint>

namespace pelorine {
namespace {

constexpr uint8_t kEscape = 0;
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfPicture = 1;
constexpr uint8_t kDelta = 2;
constexpr uint8_t kCovered = 255;

// Where the next pixel goes, counted in stored order: line 0 is the bottom
// row of a bottom-up picture.
class RunWriter {
 public:
  RunWriter(const Palette& palette, bool top_down, DecodedPicture& picture)
      : palette_(palette), top_down_(top_down), picture_(picture) {}

  bool finished() const { return line_ >= picture_.height(); }
  // Sets the next pixel, when it lies within the row, to palette entry
  // `index`.
  void Put(uint8_t index) {
    if (column_ < picture_.width() && !finished()) {
      const int y = top_down_ ? line_ : picture_.height() - 1 - line_;
      const Rgb colour = palette_[index];
      uint8_t* pixel = picture_.image.row(y) + size_t{3} * column_;
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      picture_.alpha[static_cast<size_t>(y) * picture_.width() + column_] =
          kCovered;
    }
    ++column_;
  }
  void EndLine() {
    column_ = 0;
    ++line_;
  }
  void Jump(int right, int up) {
    column_ += right;
    line_ += up;
  }

 private:
  const Palette& palette_;
  bool top_down_;
  DecodedPicture& picture_;
  int64_t column_ = 0;
  int64_t line_ = 0;
};

}  // namespace

DecodeStatus DecodeBitmapRunLength(Bytes data, int bits_per_pixel,
                                   bool top_down, const Palette& palette,
                                   DecodedPicture& picture) {
  RunWriter writer(palette, top_down, picture);
  size_t at = 0;
  while (!writer.finished()) {
    if (data.size() - at < 2) return CutShort("Windows bitmap");
    const uint8_t count = data[at];
    const uint8_t value = data[at + 1];
    at += 2;
    if (count != kEscape) {
      // RLE4 runs alternate the byte's high and low halves.
      for (size_t i = 0; i < count; ++i) {
        writer.Put(
            PackedIndex(&value, i % (8 / bits_per_pixel), bits_per_pixel));
      }
    } else if (value == kEndOfLine) {
      writer.EndLine();
    } else if (value == kEndOfPicture) {
      break;
    } else if (value == kDelta) {
      if (data.size() - at < 2) return CutShort("Windows bitmap");
      writer.Jump(data[at], data[at + 1]);
      at += 2;
    } else {
      // An absolute run of `value` pixels, padded to a 16-bit boundary.
      const size_t bytes = (size_t{value} * bits_per_pixel + 7) / 8;
      const size_t padded = (bytes + 1) / 2 * 2;
      if (data.size() - at < padded) return CutShort("Windows bitmap");
      for (size_t i = 0; i < value; ++i) {
        writer.Put(PackedIndex(data.data() + at, i, bits_per_pixel));
      }
      at += padded;
    }
  }
  if (std::all_of(picture.alpha.begin(), picture.alpha.end(),
                  [](uint8_t alpha) { return alpha == kCovered; })) {
    picture.alpha = {};
  }
  return {};
}

}  // namespace pelorine
