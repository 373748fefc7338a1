/*
 * Checks DecodeBitmap on uncompressed bitmap files that BuildBitmapFile makes from a few header
 * fields and pixel values. Valid files are compared pixel for pixel, at every depth and for each
 * header size it reads. Other tests take a valid file, rewrite bytes at the offsets named by the
 * test::kBmp constants, and expect a picture or a refusal. The last two tests pass explicit
 * DecodeLimits, the rest an empty one.
 */
#include "codecs/bmp/bitmap_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "dib_builder.h"
#include "little_endian_writer.h"
#include "pixel_values.h"

namespace pelorine {
namespace {

using test::BitmapFileFields;
using test::BuildBitmapFile;
using test::ColoursOf;
using test::PutLe;
using test::RgbOf;

// Index i holds grey i in each channel, so index 128 reads as 0x808080.
std::vector<Rgb> GreyRamp() {
  std::vector<Rgb> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(RgbOf(0x010101u * i));
  return palette;
}

struct ValidBitmapCase {
  const char* name;
  BitmapFileFields fields;
  // Colours pixel by pixel in the same order as the pixels field, each index mapped through the
  // palette: in the 1-bit case index 1 is 0xF0E0D0.
  std::vector<uint32_t> expected;
};

// Ten 1-bit pixels fill two bytes and three 24-bit pixels nine, each row then padded to four; the
// last two cases expect black for indexes that the colours used, or the table written, leave
// without an entry.
const ValidBitmapCase kValidBitmaps[] = {
    {"1 bit, 10 wide so the row is padded",
     {.width = 10,
      .height = 2,
      .bits = 1,
      .palette = {RgbOf(0x102030), RgbOf(0xF0E0D0)},
      .pixels = {1, 0, 1, 1, 0, 0, 0, 1, 1, 0,  //
                 0, 1, 0, 0, 1, 1, 1, 0, 0, 1}},
     {0xF0E0D0, 0x102030, 0xF0E0D0, 0xF0E0D0, 0x102030,
      0x102030, 0x102030, 0xF0E0D0, 0xF0E0D0, 0x102030,  //
      0x102030, 0xF0E0D0, 0x102030, 0x102030, 0xF0E0D0,
      0xF0E0D0, 0xF0E0D0, 0x102030, 0x102030, 0xF0E0D0}},
    {"4 bit",
     {.width = 3,
      .height = 2,
      .bits = 4,
      .colours_used = 3,
      .palette = {RgbOf(0xFF0000), RgbOf(0x00FF00), RgbOf(0x0000FF)},
      .pixels = {2, 1, 0, 0, 2, 1}},
     {0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000, 0x0000FF, 0x00FF00}},
    {"8 bit, full table",
     {.width = 3,
      .height = 2,
      .bits = 8,
      .palette = GreyRamp(),
      .pixels = {0, 128, 255, 7, 8, 9}},
     {0x000000, 0x808080, 0xFFFFFF, 0x070707, 0x080808, 0x090909}},
    {"24 bit, 3 wide so the row is padded",
     {.width = 3,
      .height = 2,
      .bits = 24,
      .pixels = {0x123456, 0x789ABC, 0xDEF012, 0x010203, 0x040506, 0x070809}},
     {0x123456, 0x789ABC, 0xDEF012, 0x010203, 0x040506, 0x070809}},
    {"32 bit, fourth byte ignored",
     {.width = 2,
      .height = 2,
      .bits = 32,
      .pixels = {0xFF112233, 0x00445566, 0x80778899, 0x12ABCDEF}},
     {0x112233, 0x445566, 0x778899, 0xABCDEF}},
    {"negative height stores rows top-down",
     {.width = 2,
      .height = -2,
      .bits = 24,
      .pixels = {0x111111, 0x222222, 0x333333, 0x444444}},
     {0x111111, 0x222222, 0x333333, 0x444444}},
    {"OS/2 core header with 3-byte table entries",
     {.width = 2,
      .height = 2,
      .bits = 8,
      .header_size = 12,
      .palette = {RgbOf(0xA00000), RgbOf(0x00B000), RgbOf(0x0000C0)},
      .pixels = {0, 1, 2, 1}},
     {0xA00000, 0x00B000, 0x0000C0, 0x00B000}},
    {"indexes beyond the colours used read as black",
     {.width = 2,
      .height = 2,
      .bits = 8,
      .colours_used = 2,
      .palette = {RgbOf(0x405060), RgbOf(0x708090)},
      .pixels = {0, 1, 2, 255}},
     {0x405060, 0x708090, 0x000000, 0x000000}},
    {"colours used beyond the table in the file read as black",
     {.width = 3,
      .height = 1,
      .bits = 4,
      .colours_used = 16,
      .palette = {RgbOf(0x405060), RgbOf(0x708090)},
      .pixels = {0, 1, 15}},
     {0x405060, 0x708090, 0x000000}},
};

TEST(BitmapDecoderTest, DecodesEveryDepthPixelForPixel) {
  for (const auto& example : kValidBitmaps) {
    SCOPED_TRACE(example.name);
    const auto picture = DecodeBitmap(BuildBitmapFile(example.fields), {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), example.fields.width);
    EXPECT_EQ(picture->height(), std::abs(example.fields.height));
    // Even the 32-bit case, whose fourth bytes vary, must come out opaque.
    EXPECT_TRUE(picture->opaque());
    EXPECT_EQ(ColoursOf(picture->image), example.expected);
  }
}

// Each row holds 9 bytes of pixels and 3 of padding, 24 bytes in all; the tests that cut 3, 4 or
// 12 bytes off the end rely on this.
const BitmapFileFields kSmallTrueColour = {
    .width = 3,
    .height = 2,
    .bits = 24,
    .pixels = {0x123456, 0x789ABC, 0xDEF012, 0x010203, 0x040506, 0x070809}};

TEST(BitmapDecoderTest, ReadsEveryInfoHeaderSize) {
  // 40 is the Windows info header, 108 and 124 its V4 and V5 forms, and 52 and 56 the sizes that
  // end after the colour masks.
  for (uint32_t header_size : {40u, 52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(header_size);
    BitmapFileFields fields = kSmallTrueColour;
    fields.header_size = header_size;
    const auto picture = DecodeBitmap(BuildBitmapFile(fields), {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(ColoursOf(picture->image), kSmallTrueColour.pixels);
  }
}

// OS/2 2.x headers of 16 to 64 bytes keep the fields they share with the
// 40-byte header in the same places; a shortened one leaves out the
// compression and the colours used, which then count as 0.
TEST(BitmapDecoderTest, ReadsOs2Version2HeadersAsTheWindowsHeader) {
  for (const auto& example : kValidBitmaps) {
    // Only cases with the 40-byte header are reshaped, which leaves out the OS/2 core case.
    if (example.fields.header_size != 40) continue;
    // 16 ends just after bits per pixel, 20 adds the compression, 36 reaches the colours used, and
    // 64 is the longest OS/2 2.x header.
    for (uint32_t header_size : {16u, 20u, 24u, 36u, 64u}) {
      SCOPED_TRACE(testing::Message()
                   << example.name << ", header of " << header_size);
      BitmapFileFields fields = example.fields;
      fields.header_size = header_size;
      const auto picture = DecodeBitmap(BuildBitmapFile(fields), {});
      ASSERT_TRUE(picture.has_value());
      EXPECT_EQ(ColoursOf(picture->image), example.expected);
    }
  }
  // A 64-byte header carries the compression field, so writing 4 there, JPEG inside, must turn an
  // accepted file into a refused one.
  auto compressed = BuildBitmapFile({.width = 3,
                                     .height = 2,
                                     .bits = 8,
                                     .header_size = 64,
                                     .palette = {RgbOf(0x102030)},
                                     .pixels = std::vector<uint32_t>(6, 0)});
  ASSERT_TRUE(DecodeBitmap(compressed, {}).has_value());
  PutLe(compressed, test::kBmpCompression, 4, 4);
  EXPECT_FALSE(DecodeBitmap(compressed, {}).has_value());
}

// Writers that leave out the last row's padding, or the planes field, still
// give the picture.
TEST(BitmapDecoderTest, AcceptsMissingLastRowPaddingAndAnyPlanes) {
  // Removing 3 bytes drops just the last row's padding; the other variant writes 0 into planes.
  const std::vector<std::function<void(std::vector<uint8_t>&)>> variants = {
      [](auto& bytes) { bytes.resize(bytes.size() - 3); },
      [](auto& bytes) { PutLe(bytes, test::kBmpPlanes, 0, 2); },
  };
  for (size_t i = 0; i < variants.size(); ++i) {
    SCOPED_TRACE(i);
    auto bytes = BuildBitmapFile(kSmallTrueColour);
    variants[i](bytes);
    const auto picture = DecodeBitmap(bytes, {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(ColoursOf(picture->image), kSmallTrueColour.pixels);
  }
}

struct MalformedBitmapCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> damage;
};

void SetU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  PutLe(bytes, offset, value, 4);
}

// Header size 15 falls below the shortest OS/2 2.x header and 65 above the longest, while 100 is
// none of the sizes read; removing 4 bytes takes the padding and one pixel byte, 12 a whole row.
const MalformedBitmapCase kMalformedBitmaps[] = {
    {"empty", [](auto& b) { b.clear(); }},
    {"file header only", [](auto& b) { b.resize(14); }},
    {"info header cut short", [](auto& b) { b.resize(30); }},
    {"not BM", [](auto& b) { b[1] = 'X'; }},
    {"header size 0", [](auto& b) { SetU32(b, 14, 0); }},
    {"header size 15", [](auto& b) { SetU32(b, 14, 15); }},
    {"header size 65", [](auto& b) { SetU32(b, 14, 65); }},
    {"header size 100", [](auto& b) { SetU32(b, 14, 100); }},
    {"header larger than the file", [](auto& b) { SetU32(b, 14, 124); }},
    {"RLE8 compression", [](auto& b) { SetU32(b, test::kBmpCompression, 1); }},
    {"bit fields", [](auto& b) { SetU32(b, test::kBmpCompression, 3); }},
    {"JPEG inside", [](auto& b) { SetU32(b, test::kBmpCompression, 4); }},
    {"PNG inside", [](auto& b) { SetU32(b, test::kBmpCompression, 5); }},
    {"0 bits", [](auto& b) { PutLe(b, test::kBmpBits, 0, 2); }},
    {"2 bits", [](auto& b) { PutLe(b, test::kBmpBits, 2, 2); }},
    {"12 bits", [](auto& b) { PutLe(b, test::kBmpBits, 12, 2); }},
    {"64 bits", [](auto& b) { PutLe(b, test::kBmpBits, 64, 2); }},
    {"width 0", [](auto& b) { SetU32(b, test::kBmpWidth, 0); }},
    {"width -1", [](auto& b) { SetU32(b, test::kBmpWidth, 0xFFFFFFFF); }},
    {"height 0", [](auto& b) { SetU32(b, test::kBmpHeight, 0); }},
    {"height INT32_MIN",
     [](auto& b) { SetU32(b, test::kBmpHeight, 0x80000000); }},
    {"65536 x 1",
     [](auto& b) {
       SetU32(b, test::kBmpWidth, 65536);
       SetU32(b, test::kBmpHeight, 1);
     }},
    {"20000 x 20000 without the pixels",
     [](auto& b) {
       // At 24 bits each row would need 60000 bytes, while the file holds 24 bytes of pixels.
       SetU32(b, test::kBmpWidth, 20000);
       SetU32(b, test::kBmpHeight, 20000);
     }},
    {"pixel offset beyond the file",
     [](auto& b) { SetU32(b, test::kBmpPixelOffset, b.size() + 1); }},
    {"pixel offset 0xFFFFFFFF",
     [](auto& b) { SetU32(b, test::kBmpPixelOffset, 0xFFFFFFFF); }},
    {"last row one byte short", [](auto& b) { b.resize(b.size() - 4); }},
    {"last row missing", [](auto& b) { b.resize(b.size() - 12); }},
};

TEST(BitmapDecoderTest, RefusesMalformedFiles) {
  for (const auto& example : kMalformedBitmaps) {
    SCOPED_TRACE(example.name);
    auto bytes = BuildBitmapFile(kSmallTrueColour);
    example.damage(bytes);
    EXPECT_FALSE(DecodeBitmap(bytes, {}).has_value());
  }
}

// Without the caller's limits only the sizes stand between the header and
// arithmetic overflow: the largest sides still give nothing, at no cost.
TEST(BitmapDecoderTest, RefusesHugeSidesEvenWithoutLimits) {
  // max_side then max_pixels, each at its type's largest.
  const DecodeLimits unlimited{UINT32_MAX, UINT64_MAX};
  const struct {
    uint32_t width;
    uint32_t height;
    int bits;
  } kHuge[] = {{0x7FFFFFFF, 0x7FFFFFFF, 32},
               {0x7FFFFFFF, 0x80000001, 1},
               {0x7FFFFFFF, 1, 24}};
  // 0x80000001 read as a signed height is -0x7FFFFFFF, a top-down picture as tall as the widest;
  // at 24 bits a single row of 0x7FFFFFFF pixels needs about 6.4 billion bytes, more than 32 bits
  // can count.
  for (const auto& huge : kHuge) {
    SCOPED_TRACE(testing::Message() << huge.width << " x " << huge.height);
    auto bytes = BuildBitmapFile(kSmallTrueColour);
    SetU32(bytes, test::kBmpWidth, huge.width);
    SetU32(bytes, test::kBmpHeight, huge.height);
    PutLe(bytes, test::kBmpBits, huge.bits, 2);
    EXPECT_FALSE(DecodeBitmap(bytes, unlimited).has_value());
  }
}

TEST(BitmapDecoderTest, HonoursTheCallersLimits) {
  const auto bytes = BuildBitmapFile(kSmallTrueColour);
  // The picture is 3 by 2, 6 pixels: a side of 2 or a count of 5 refuses it, and limits of exactly
  // 3 and 6 accept it, so each limit is inclusive.
  EXPECT_FALSE(DecodeBitmap(bytes, {.max_side = 2}).has_value());
  EXPECT_FALSE(DecodeBitmap(bytes, {.max_pixels = 5}).has_value());
  EXPECT_TRUE(
      DecodeBitmap(bytes, {.max_side = 3, .max_pixels = 6}).has_value());
}

}  // namespace
}  // namespace pelorine
