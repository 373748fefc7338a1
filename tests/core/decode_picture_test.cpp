#include "codecs/decode_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "codecs/bmp/bitmap_decoder.h"
#include "codecs/gif/gif_decoder.h"
#include "codecs/icon/icon_decoder.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/pcx/pcx_decoder.h"
#include "codecs/png/png_decoder.h"
#include "codecs/webp/webp_decoder.h"
#include "dib_builder.h"
#include "gif_builder.h"
#include "icon_builder.h"
#include "jpeg_builder.h"
#include "pcx_builder.h"
#include "png_builder.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

std::optional<DecodedPicture> CollectWebp(Bytes bytes,
                                          const DecodeLimits& limits) {
  return CollectRows(DecodeWebpRows, bytes, limits);
}

using Decoder =
    std::function<std::optional<DecodedPicture>(Bytes, const DecodeLimits&)>;

// Every kind gives the picture of its own decoder, whole and row by row. The
// pictures differ in width, so bytes handed to the wrong decoder would show.
TEST(DecodePictureTest, HandsEachKindToItsDecoder) {
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    Decoder decoder;
  } kCases[] = {
      {"bitmap",
       test::BuildBitmapFile(
           {.width = 1, .height = 1, .bits = 24, .pixels = {0x102030}}),
       DecodeBitmap},
      {"JPEG",
       test::EncodeJpeg({.width = 2, .height = 1},
                        std::vector<uint8_t>(2 * 3, 200)),
       DecodeJpeg},
      {"icon",
       test::BuildIconFile(
           test::kIcon, {{.width_byte = 3, .data = test::OpaqueIconEntry(3)}}),
       DecodeIcon},
      {"cursor",
       test::BuildIconFile(test::kCursor, {{.width_byte = 4,
                                            .data = test::OpaqueIconEntry(4)}}),
       DecodeIcon},
      {"GIF",
       test::EncodeGif(
           {.screen_width = 5,
            .screen_height = 1,
            .global_map = {{1, 2, 3}, {4, 5, 6}},
            .frames = {{.width = 5, .height = 1, .indices = {0, 1, 0, 1, 0}}}}),
       DecodeGif},
      {"PCX, 8 bits",
       test::BuildPcx({.xmax = 5,
                       .bytes_per_line = 6,
                       .scanlines = {1, 2, 1, 2, 1, 2},
                       .trailing_palette = std::vector<uint8_t>(768, 9)}),
       DecodePcx},
      {"PCX, 1 bit",
       test::BuildPcx({.version = 3,
                       .bits = 1,
                       .xmax = 6,
                       .bytes_per_line = 2,
                       .scanlines = {0xA8, 0x00}}),
       DecodePcx},
      {"PCX, 2 bits",
       test::BuildPcx({.bits = 2,
                       .xmax = 9,
                       .bytes_per_line = 3,
                       .scanlines = {0x1B, 0xE4, 0x10}}),
       DecodePcx},
      {"PNG",
       test::EncodePng({.width = 8,
                        .height = 1,
                        .colour_type = test::kPngGreyAlpha,
                        .samples = std::vector<uint16_t>(16, 100)}),
       DecodePng},
      {"WebP",
       test::EncodeWebp(9, 1, std::vector<uint8_t>(9 * 4, 100),
                        /*with_alpha=*/true, /*lossless=*/true),
       CollectWebp},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const auto expected = test_case.decoder(test_case.bytes, {});
    ASSERT_TRUE(expected.has_value());
    const auto picture = DecodePicture(test_case.bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->image, expected->image);
    EXPECT_EQ(picture->alpha, expected->alpha);
    PictureCollector rows({});
    ASSERT_TRUE(DecodePictureRows(test_case.bytes, rows));
    const auto collected = rows.Take();
    ASSERT_TRUE(collected.has_value());
    EXPECT_EQ(collected->image, expected->image);
    EXPECT_EQ(collected->alpha, expected->alpha);
  }
}

TEST(DecodePictureTest, GivesNothingForWhatItCannotShow) {
  const std::string text = "Just some words, no picture.\n";
  const std::vector<uint8_t> jpeg = test::EncodeJpeg(
      {.width = 16, .height = 16}, std::vector<uint8_t>(16 * 16 * 3, 90));
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    DecodeLimits limits;
  } kCases[] = {
      {"a text file", {text.begin(), text.end()}, {}},
      {"nothing", {}, {}},
      {"a recognised start of five bytes", {'G', 'I', 'F', '8', '9'}, {}},
      {"a JPEG beyond the given limits", jpeg, {.max_side = 15}},
  };
  ASSERT_TRUE(DecodePicture(jpeg).has_value());
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_FALSE(DecodePicture(test_case.bytes, test_case.limits).has_value());
    PictureCollector rows(test_case.limits);
    EXPECT_FALSE(DecodePictureRows(test_case.bytes, rows, test_case.limits));
    EXPECT_FALSE(rows.Take().has_value());
  }
}

}  // namespace
}  // namespace pelorine
