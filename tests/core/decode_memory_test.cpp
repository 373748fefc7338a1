// What each kind's decoder is reckoned to hold, from the header alone: the
// declared size read as the decoder reads it, the picture's memory counted
// where the decoder holds it whole, and nothing for files it refuses from
// the header.
#include "codecs/decode_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/png/png_encoder.h"
#include "codecs/webp/webp_encoder.h"
#include "gif_builder.h"
#include "icon_builder.h"
#include "io/read_whole_file.h"
#include "jpeg_builder.h"
#include "jxl_builder.h"
#include "pcx_builder.h"
#include "png_builder.h"
#include "tiff_builder.h"

namespace pelorine {
namespace {

// The two sides differ, so a width and height read back swapped would fail.
constexpr int kWidth = 37;
constexpr int kHeight = 23;
constexpr int kGiantSide = 16384;

// A solid colour is enough, because only the declared size and the reckoned bytes are checked.
RgbImage Picture() { return MakeFilledImage(kWidth, kHeight, {9, 99, 199}); }

// The signature and header of a giant PNG, without any image data.
std::vector<uint8_t> GiantPngHeader(bool interlaced) {
  // The signature and the IHDR chunk alone, so the reckoning must work from the header before any
  // image data.
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::vector<uint8_t> header = test::PngChunk(
      "IHDR",
      test::PngHeader(kGiantSide, kGiantSide, 8, test::kPngRgb, interlaced));
  file.insert(file.end(), header.begin(), header.end());
  return file;
}

// A HEIF file committed with its recipe (fuzz/corpus/make_seeds_heif.py).
std::vector<uint8_t> HeifFile(const std::string& path) {
  // A file that cannot be read gives no bytes instead of stopping the test.
  auto bytes = ReadWholeFile(std::string(PELORINE_SOURCE_DIR) + "/" + path);
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::optional<DecodeMemory> Reckon(const std::vector<uint8_t>& file) {
  // ReckonDecodeMemory is given the sink the rows would go to; here that is a plain collector with
  // default limits.
  PictureCollector whole({});
  return ReckonDecodeMemory(file, whole);
}

// GIF reckons the screen. On a screen of no size it reckons the image's right and bottom edges
// instead: 5 + 37 = 42 by 7 + 23 = 30, at four bytes a pixel. A giant screen alone reckons 16384 x
// 16384 x 4 bytes, though the file holds one pixel. A non-interlaced PNG needs no whole picture,
// while an interlaced one is gathered whole at three bytes a pixel, which is 768 MiB.
TEST(DecodeMemoryTest, EveryKindReckonsFromTheSizeItsHeaderDeclares) {
  const RgbImage picture = Picture();
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    int width;
    int height;
    // The least the decoder can hold: the whole picture for the kinds that
    // make it before the first row.
    uint64_t at_least;
  } kCases[] = {
      {"JPEG", EncodeJpegFile(picture, 90), kWidth, kHeight, 0},
      {"Windows bitmap", EncodeBitmapFile(picture), kWidth, kHeight,
       PixelBytes(kWidth, kHeight, 3)},
      {"GIF on a screen of no size: the image's extent",
       test::EncodeGif({.global_map = {{0, 0, 0}, {255, 255, 255}},
                        .frames = {{.left = 5,
                                    .top = 7,
                                    .width = kWidth,
                                    .height = kHeight,
                                    .indices = std::vector<uint8_t>(
                                        kWidth * kHeight, 0)}}}),
       kWidth + 5, kHeight + 7, PixelBytes(kWidth + 5, kHeight + 7, 4)},
      {"GIF of a few dozen bytes on a giant screen",
       test::EncodeGif({.screen_width = kGiantSide,
                        .screen_height = kGiantSide,
                        .global_map = {{0, 0, 0}, {255, 255, 255}},
                        .frames = {{.width = 1, .height = 1, .indices = {0}}}}),
       kGiantSide, kGiantSide, PixelBytes(kGiantSide, kGiantSide, 4)},
      {"icon of a PNG entry",
       test::BuildIconFile(test::kIcon, {{.data = EncodePngFile(picture)}}),
       kWidth, kHeight, PixelBytes(kWidth, kHeight, 4)},
      {"PCX",
       test::BuildPcx(
           {.xmax = kWidth - 1,
            .ymax = kHeight - 1,
            .bytes_per_line = kWidth + 1,
            .scanlines = std::vector<uint8_t>((kWidth + 1) * kHeight, 0),
            .trailing_palette = std::vector<uint8_t>(768, 0)}),
       kWidth, kHeight, PixelBytes(kWidth, kHeight, 3)},
      {"PNG", EncodePngFile(picture), kWidth, kHeight, 0},
      {"PNG header of a giant picture", GiantPngHeader(false), kGiantSide,
       kGiantSide, 0},
      {"interlaced PNG header of a giant picture: gathered whole",
       GiantPngHeader(true), kGiantSide, kGiantSide,
       PixelBytes(kGiantSide, kGiantSide, 3)},
      {"lossless WebP: decoded whole",
       EncodeWebpFile({picture, {}}, {.lossless = true}), kWidth, kHeight,
       PixelBytes(kWidth, kHeight, 4)},
      {"TIFF", test::EncodeTiff({.width = kWidth, .height = kHeight}), kWidth,
       kHeight, 0},
      {"JPEG XL",
       test::EncodeJxl({.width = kWidth,
                        .height = kHeight,
                        .frames = {std::vector<uint8_t>(
                            picture.pixels.begin(), picture.pixels.end())}}),
       kWidth, kHeight, PixelBytes(kWidth, kHeight, 3)},
      {"HEIF grid: decoded whole",
       HeifFile("fuzz/corpus/heif_fuzzer/grid.heic"), 100, 100,
       PixelBytes(100, 100, 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Width and height must match the header exactly. The bytes are only a floor, since a decoder
    // may hold more than the picture.
    const std::optional<DecodeMemory> memory = Reckon(c.file);
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->width, c.width);
    EXPECT_EQ(memory->height, c.height);
    EXPECT_GE(memory->bytes, c.at_least);
  }
}

// A progressive file is read into its coefficients before its first row:
// two bytes for each sample of each component, none of which a baseline
// file of the same picture holds.
TEST(DecodeMemoryTest, AProgressiveJpegHoldsItsCoefficients) {
  constexpr int kSide = 1024;
  // Both files encode the same samples at full chroma, so every component has 1024 x 1024 samples.
  const std::vector<uint8_t> samples = test::NoiseSamples(kSide, kSide, 3);
  const auto baseline = Reckon(test::EncodeJpeg(
      {.width = kSide, .height = kSide, .full_chroma = true}, samples));
  const auto progressive = Reckon(test::EncodeJpeg({.width = kSide,
                                                    .height = kSide,
                                                    .progressive = true,
                                                    .full_chroma = true},
                                                   samples));
  ASSERT_TRUE(baseline && progressive);
  // Three components of 1024 x 1024 samples at two bytes each make 6 MiB that the progressive file
  // must reckon beyond the baseline one.
  EXPECT_GE(progressive->bytes - baseline->bytes,
            PixelBytes(kSide, kSide, 3 * 2));
}

TEST(DecodeMemoryTest, NothingForFilesRefusedFromTheirHeader) {
  const std::vector<uint8_t> png = EncodePngFile(Picture());
  // A PNG cut at 20 bytes keeps its 8-byte signature and the IHDR length and type, but only 4 of
  // the header's 13 bytes. The GIF's 65535 x 65535 screen is over four billion pixels.
  const struct {
    std::string name;
    std::vector<uint8_t> file;
  } kCases[] = {
      {"no picture", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'i', 'c'}},
      {"a PNG cut inside its header", {png.begin(), png.begin() + 20}},
      {"a GIF beyond the limits",
       test::EncodeGif(
           {.screen_width = 65535,
            .screen_height = 65535,
            .global_map = {{0, 0, 0}, {255, 255, 255}},
            .frames = {{.width = 1, .height = 1, .indices = {0}}}})},
      {"a HEIF overlay, refused before libheif reads it",
       HeifFile("tests/crashers/heif-overlay-beyond-canvas.heic")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A refusal gives no reckoning at all, rather than a reckoning of zero.
    EXPECT_FALSE(Reckon(c.file).has_value());
  }
}

}  // namespace
}  // namespace pelorine
