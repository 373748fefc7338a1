// Windows bitmaps beyond uncompressed data: run-length encoded 8- and 4-bit
// pictures, and 16- and 32-bit pixels laid out by bit-field masks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/bmp/bitmap_decoder.h"
#include "dib_builder.h"
#include "little_endian_writer.h"
#include "pixel_values.h"

namespace pelorine {
namespace {

using test::AppendLe;
using test::BuildCompressedBitmap;
using test::ColoursOf;
using test::CompressedBitmap;
using test::RgbOf;

// Values of the header's compression field, as the refusals below quote them; 6 carries a fourth
// mask, for alpha, after the 40-byte header.
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Index 0 is black, 1 red, 2 green, 3 blue and 4 white; the run-length data below names colours by
// these indexes, two to a byte in RLE4.
const std::vector<Rgb> kPalette = {RgbOf(0x000000), RgbOf(0xFF0000),
                                   RgbOf(0x00FF00), RgbOf(0x0000FF),
                                   RgbOf(0xFFFFFF)};

// Expected colours as 0xRRGGBB, named by their first letter, K for black.
constexpr uint32_t R = 0xFF0000;
constexpr uint32_t G = 0x00FF00;
constexpr uint32_t B = 0x0000FF;
constexpr uint32_t W = 0xFFFFFF;
constexpr uint32_t K = 0x000000;
// Expected coverage: shown, or left to the background.
constexpr uint8_t kShown = 255;
// Only cases that skip pixels list coverage; an opaque picture gives none, as the test below
// expects.
constexpr uint8_t kClear = 0;

struct RunLengthCase {
  const char* name;
  // In the first case, 4, 1 paints four of index 1 across the bottom row and 0, 0 ends the line;
  // 0, 3 opens an absolute run of indexes 2, 3, 4, padded by a zero to an even length; 1, 0 adds
  // black, then 0, 0 and 0, 1 end the line and the picture.
  CompressedBitmap fields;
  // In the delta case red lands at the bottom row's left; 0, 2 with 2, 1 moves two right and one
  // up, to the middle row's fourth pixel, where the first blue goes; after the line end white
  // fills the top row, giving W W W W, K K K B, R K K K.
  std::vector<uint32_t> colours;  // top row first
  // When data ends early the rows after the end escape keep coverage 0, and a run of three green
  // stops at the row's two pixels.
  std::vector<uint8_t> coverage;  // empty for an opaque picture
};

// Rows are stored bottom row first: each case's first line is the picture's
// last row.
const RunLengthCase kRunLengthCases[] = {
    {"RLE8 runs, an absolute run and the end escapes",
     {.width = 4,
      .height = 2,
      .compression = kRle8,
      .palette = kPalette,
      .data = {4, 1, 0, 0,          // four red, end of line
               0, 3, 2, 3, 4, 0,    // absolute: green blue white, pad
               1, 0, 0, 0, 0, 1}},  // one black, end of line, of picture
     {G, B, W, K, R, R, R, R},
     {}},
    {"RLE8 delta jumps over pixels, which show the background",
     {.width = 4,
      .height = 3,
      .compression = kRle8,
      .palette = kPalette,
      .data = {1, 1, 0, 2, 2, 1,  // red, then two right and one up
               2, 3, 0, 0,        // two blue, the second beyond the row
               4, 4, 0, 1}},      // a white row, then the end
     {W, W, W, W, K, K, K, B, R, K, K, K},
     {kShown, kShown, kShown, kShown, kClear, kClear, kClear, kShown,  //
      kShown, kClear, kClear, kClear}},
    {"RLE8 ending early leaves the rest to the background",
     {.width = 2,
      .height = 2,
      .compression = kRle8,
      .palette = kPalette,
      .data = {3, 2, 0, 1}},  // three green cut at the row's end, then the end
     {K, K, G, G},
     {kClear, kClear, kShown, kShown}},
    {"RLE8 of a top-down picture",
     {.width = 2,
      .height = -2,
      .compression = kRle8,
      .palette = kPalette,
      .data = {2, 1, 0, 0, 2, 3, 0, 1}},
     {R, R, B, B},
     {}},
    {"RLE4 runs alternate two colours; absolute runs pad to 16 bits",
     {.width = 5,
      .height = 2,
      .bits = 4,
      .compression = kRle4,
      .palette = kPalette,
      .data = {5, 0x12, 0, 0,              // red green red green red
               0, 5, 0x34, 0x21, 0x30, 0,  // absolute: 3 4 2 1 3, padded
               0, 1}},
     {B, W, G, R, B, R, G, R, G, R},
     {}},
};

TEST(BitmapCompressionTest, DecodesRunLengthEncodedPictures) {
  // In the RLE4 case 5, 0x12 gives five pixels alternating indexes 1 and 2; the absolute run 0, 5
  // reads nibbles 3 4 2 1 3 from three bytes, and a zero byte pads them to 16 bits.
  for (const RunLengthCase& example : kRunLengthCases) {
    SCOPED_TRACE(example.name);
    // At height -2 the data runs top row first, so there the two red open the expected colours.
    const auto picture =
        DecodeBitmap(BuildCompressedBitmap(example.fields), {});
    // ASSERT leaves the whole test, so a refused case also stops the cases after it; its reason is
    // printed first.
    ASSERT_TRUE(picture) << picture.failure().reason;
    EXPECT_EQ(ColoursOf(picture->image), example.colours);
    EXPECT_EQ(picture->alpha, example.coverage);
  }
}

struct BitFieldCase {
  const char* name;
  CompressedBitmap fields;
  std::vector<uint32_t> colours;
};

// Little-endian pixels of `bytes` bytes each, rows padded to four bytes.
std::vector<uint8_t> PixelRow(std::vector<uint32_t> pixels, int bytes) {
  std::vector<uint8_t> row;
  for (uint32_t pixel : pixels) AppendLe(row, pixel, bytes);
  row.resize((row.size() + 3) / 4 * 4, 0);
  return row;
}

std::vector<uint8_t> Rows(std::vector<std::vector<uint8_t>> rows) {
  std::vector<uint8_t> data;
  for (const auto& row : rows) data.insert(data.end(), row.begin(), row.end());
  return data;
}

// Channels widen to 8 bits from their mask's width: blue 16 of 31 becomes 0x84 and the top bit of
// 0x83E0 is dropped; green 32 of 63 becomes 0x82 and 1 of 63 becomes 0x04; 10-bit blue 512 becomes
// 0x80.
const BitFieldCase kBitFieldCases[] = {
    {"16 bits without masks are five bits each",
     {.width = 3,
      .height = 1,
      .bits = 16,
      .data = PixelRow({0x7C00, 0x03E0 | 0x8000, 0x0010}, 2)},
     {0xFF0000, 0x00FF00, 0x000084}},
    {"16 bits, 5-6-5 masks after a 40-byte header",
     {.width = 2,
      .height = 2,
      .bits = 16,
      .compression = kBitFields,
      .masks = {0xF800, 0x07E0, 0x001F},
      .data = Rows({PixelRow({0x0020, 0xFFFF}, 2),  // bottom row
                    PixelRow({0xF800, 0x0400}, 2)})},
     {0xFF0000, 0x008200, 0x000400, 0xFFFFFF}},
    {"32 bits, masks in an unusual order",
     {.width = 2,
      .height = 1,
      .bits = 32,
      .compression = kBitFields,
      .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
      .data = PixelRow({0x00332211, 0xFFCCBBAA}, 4)},
     {0x112233, 0xAABBCC}},
    {"32 bits, 10-bit channels in a V5 header, the alpha mask ignored",
     {.width = 2,
      .height = 1,
      .bits = 32,
      .compression = kBitFields,
      .header_size = 124,
      .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
      .data = PixelRow({0x3FF00000, 0x00000200}, 4)},
     {0xFF0000, 0x000080}},
    {"32 bits, alpha bit fields after a 40-byte header",
     {.width = 1,
      .height = 1,
      .bits = 32,
      .compression = kAlphaBitFields,
      .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
      .data = PixelRow({0x00123456}, 4)},
     {0x123456}},
    {"16 bits, an empty mask gives 0",
     {.width = 1,
      .height = 1,
      .bits = 16,
      .compression = kBitFields,
      .masks = {0x7C00, 0, 0x001F},
      .data = PixelRow({0x7FFF}, 2)},
     {0xFF00FF}},
};

TEST(BitmapCompressionTest, DecodesBitFieldPixelsByTheirMasks) {
  for (const BitFieldCase& example : kBitFieldCases) {
    SCOPED_TRACE(example.name);
    const auto picture =
        DecodeBitmap(BuildCompressedBitmap(example.fields), {});
    ASSERT_TRUE(picture) << picture.failure().reason;
    // Even the alpha-mask case, whose pixel has alpha 0, must come out opaque.
    EXPECT_TRUE(picture->opaque());
    EXPECT_EQ(ColoursOf(picture->image), example.colours);
  }
}

TEST(BitmapCompressionTest, SaysWhyItRefusesACompressedBitmap) {
  // Cut short means a run of 4 without its colour byte, an absolute run of 4 with 2 indexes, data
  // ending after the bottom row without the end escape, or two rows of 32-bit pixels given only
  // one.
  const struct {
    const char* name;
    CompressedBitmap fields;
    std::string reason;
  } kCases[] = {
      {"RLE8 cut short in a run",
       {.width = 4, .height = 2, .compression = kRle8, .data = {4}},
       "Windows bitmap data cut short"},
      {"RLE8 cut short in an absolute run",
       {.width = 4, .height = 2, .compression = kRle8, .data = {0, 4, 1, 2}},
       "Windows bitmap data cut short"},
      {"RLE8 ending before its last row without the end escape",
       {.width = 2, .height = 2, .compression = kRle8, .data = {2, 1, 0, 0}},
       "Windows bitmap data cut short"},
      {"RLE8 at 4 bits per pixel",
       {.width = 2, .height = 2, .bits = 4, .compression = kRle8},
       "Windows bitmap compression 1 (RLE8) at 4 bits per pixel is not read"},
      {"RLE4 at 8 bits per pixel",
       {.width = 2, .height = 2, .bits = 8, .compression = kRle4},
       "Windows bitmap compression 2 (RLE4) at 8 bits per pixel is not read"},
      {"bit fields at 24 bits per pixel",
       {.width = 1,
        .height = 1,
        .bits = 24,
        .compression = kBitFields,
        .masks = {0xFF0000, 0xFF00, 0xFF}},
       "Windows bitmap compression 3 (bit fields) at 24 bits per pixel is "
       "not read"},
      {"bit-field pixels cut short",
       {.width = 4,
        .height = 2,
        .bits = 32,
        .compression = kBitFields,
        .masks = {0xFF0000, 0xFF00, 0xFF},
        .data = PixelRow({1, 2, 3, 4}, 4)},
       "Windows bitmap data cut short"},
      {"JPEG inside",
       {.width = 1, .height = 1, .bits = 24, .compression = 4},
       "Windows bitmap compression 4 (JPEG) is not read"},
  };
  for (const auto& example : kCases) {
    SCOPED_TRACE(example.name);
    const auto picture =
        DecodeBitmap(BuildCompressedBitmap(example.fields), {});
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.failure().reason, example.reason);
  }
}

}  // namespace
}  // namespace pelorine
