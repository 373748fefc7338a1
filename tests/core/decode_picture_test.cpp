/*
 * DecodePicture and DecodePictureRows must recognise each kind from its bytes and hand it to that
 * kind's decoder. The whole picture, and the rows a PictureCollector gathers, must both equal what
 * that decoder gives when called directly. For refused files, the test checks the failure's
 * problem and printed reason. The streamed path must fail with the same failure as the whole
 * decode.
 */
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
#include "codecs/tiff/tiff_decoder.h"
#include "codecs/webp/webp_decoder.h"
#include "collected_rows.h"
#include "dib_builder.h"
#include "gif_builder.h"
#include "icon_builder.h"
#include "jpeg_builder.h"
#include "pcx_builder.h"
#include "png_builder.h"
#include "tiff_builder.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

using Decoder =
    std::function<Decoded<DecodedPicture>(Bytes, const DecodeLimits&)>;

// Every kind gives the picture of its own decoder, whole and row by row. The
// pictures differ in width, so bytes handed to the wrong decoder would show.
TEST(DecodePictureTest, HandsEachKindToItsDecoder) {
  // PCX sides run from 0 to xmax, so the 8-bit case is 6 pixels wide. The 1-bit case's 7 pixels
  // fit in 2 bytes a line, and the 2-bit case's 10 pixels take 20 bits, so 3 bytes.
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    // Each decoder is wrapped in a std::function, so whole-picture decoders and row decoders
    // gathered by Collected share one table.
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
       test::Collected<DecodeWebpRows>},
      {"TIFF", test::EncodeTiff({.width = 10, .height = 1}),
       test::Collected<DecodeTiffRows>},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    // The kind's own decoder, called directly with default limits, gives the reference picture.
    const auto expected = test_case.decoder(test_case.bytes, {});
    ASSERT_TRUE(expected.has_value());
    const auto picture = DecodePicture(test_case.bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->image, expected->image);
    EXPECT_EQ(picture->alpha, expected->alpha);
    // The same bytes, streamed row by row into a collector, must give the same image and alpha.
    PictureCollector rows({});
    ASSERT_TRUE(DecodePictureRows(test_case.bytes, rows));
    const DecodedPicture collected = rows.Take();
    EXPECT_EQ(collected.image, expected->image);
    EXPECT_EQ(collected.alpha, expected->alpha);
  }
}

// Each refusal says why, in the words the command prints.
TEST(DecodePictureTest, SaysWhyItCannotShowAPicture) {
  const std::string text = "Just some words, no picture.\n";
  const std::vector<uint8_t> jpeg = test::EncodeJpeg(
      {.width = 16, .height = 16}, std::vector<uint8_t>(16 * 16 * 3, 90));
  const std::vector<uint8_t> png = test::EncodePng(
      {.width = 3, .height = 2, .samples = std::vector<uint16_t>(18, 7)});
  std::vector<uint8_t> bad_png_checksum = png;
  // The signature (8), chunk length (4), chunk type (4) and 13 header bytes make 29, so this flips
  // a bit in the first checksum byte.
  bad_png_checksum[29] ^= 1;  // a byte of the header's checksum
  std::vector<uint8_t> jpeg_bitmap = test::BuildBitmapFile(
      {.width = 1, .height = 1, .bits = 24, .pixels = {0x102030}});
  // Offset 30 is where the encoder test reads the compression field; the reason text names value 4
  // as JPEG.
  jpeg_bitmap[30] = 4;  // the compression field
  const std::vector<uint8_t> gif = test::EncodeGif(
      {.screen_width = 4,
       .screen_height = 4,
       .global_map = {{1, 2, 3}, {4, 5, 6}},
       .frames = {
           {.width = 4, .height = 4, .indices = std::vector<uint8_t>(16, 1)}}});
  using Problem = DecodeFailure::Problem;
  // A five-byte GIF89 start counts as not a picture rather than cut short. With max_side 15, the
  // 16-pixel sides are over the limit. Forty bytes of PNG keep its 33 bytes of signature and whole
  // IHDR chunk. Twenty bytes of GIF keep its 13 bytes of signature and screen descriptor and its
  // 6-byte two-colour map, then end before the image.
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    DecodeLimits limits;
    Problem problem;
    std::string reason;
  } kCases[] = {
      {"a text file",
       {text.begin(), text.end()},
       {},
       Problem::kNotAPicture,
       "not a picture of a kind Pelorine reads"},
      {"nothing",
       {},
       {},
       Problem::kNotAPicture,
       "not a picture of a kind Pelorine reads"},
      {"a recognised start of five bytes",
       {'G', 'I', 'F', '8', '9'},
       {},
       Problem::kNotAPicture,
       "not a picture of a kind Pelorine reads"},
      {"a JPEG beyond the given limits",
       jpeg,
       {.max_side = 15},
       Problem::kBeyondLimits,
       "16 x 16 pixels is beyond the limits (15 a side, 268,435,456 pixels)"},
      {"a PNG with a bad checksum",
       bad_png_checksum,
       {},
       Problem::kDamaged,
       "damaged PNG data (invalid chunk checksum)"},
      {"a PNG cut short",
       {png.begin(), png.begin() + 40},
       {},
       Problem::kCutShort,
       "PNG data cut short"},
      {"a bitmap holding a JPEG",
       jpeg_bitmap,
       {},
       Problem::kNotSupported,
       "Windows bitmap compression 4 (JPEG) is not read"},
      {"a GIF cut short",
       {gif.begin(), gif.begin() + 20},
       {},
       Problem::kCutShort,
       "GIF data cut short"},
  };
  // The unchanged files decode, so each refusal below comes from the change made to that file.
  ASSERT_TRUE(DecodePicture(jpeg).has_value());
  ASSERT_TRUE(DecodePicture(png).has_value());
  ASSERT_TRUE(DecodePicture(gif).has_value());
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const Decoded<DecodedPicture> picture =
        DecodePicture(test_case.bytes, test_case.limits);
    ASSERT_FALSE(picture.has_value());
    EXPECT_EQ(picture.failure().problem, test_case.problem);
    EXPECT_EQ(picture.failure().reason, test_case.reason);
    // The streamed path gets the same limits, so its failure can match the whole decode's failure.
    PictureCollector rows(test_case.limits);
    const DecodeStatus streamed =
        DecodePictureRows(test_case.bytes, rows, test_case.limits);
    ASSERT_FALSE(streamed);
    // The problem and the reason must agree between the two paths.
    EXPECT_EQ(streamed.failure(), picture.failure());
  }
}

}  // namespace
}  // namespace pelorine
