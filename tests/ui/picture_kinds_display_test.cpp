#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dib_builder.h"
#include "io/read_whole_file.h"
#include "jxl_builder.h"
#include "main_window_fixture.h"
#include "png_builder.h"
#include "test_images.h"
#include "tiff_builder.h"
#include "webp_builder.h"

namespace pelorine::test {
namespace {

// Columns left of this one are transparent in the pictures below.
constexpr int kTransparentColumns = 50;

// The pattern as 8-bit RGBA, its left columns transparent.
std::vector<uint8_t> RgbaWithTransparentLeft(const RgbImage& picture) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb colour = picture.at(x, y);
      rgba.insert(rgba.end(),
                  {colour.red, colour.green, colour.blue,
                   static_cast<uint8_t>(x < kTransparentColumns ? 0 : 255)});
    }
  }
  return rgba;
}

std::vector<uint8_t> AsPng(const RgbImage& picture) {
  const std::vector<uint8_t> rgba = RgbaWithTransparentLeft(picture);
  return EncodePng({.width = static_cast<uint32_t>(picture.width),
                    .height = static_cast<uint32_t>(picture.height),
                    .colour_type = kPngRgba,
                    .interlaced = true,
                    .samples = {rgba.begin(), rgba.end()}});
}

std::vector<uint8_t> AsWebp(const RgbImage& picture) {
  return EncodeWebp(picture.width, picture.height,
                    RgbaWithTransparentLeft(picture), /*with_alpha=*/true,
                    /*lossless=*/true);
}

// Tiled, so that own size reads the tiles of the shown part only.
std::vector<uint8_t> AsTiff(const RgbImage& picture) {
  return EncodeTiff({.width = static_cast<uint32_t>(picture.width),
                     .height = static_cast<uint32_t>(picture.height),
                     .samples = 4,
                     .compression = COMPRESSION_LZW,
                     .alpha = EXTRASAMPLE_UNASSALPHA,
                     .tile_side = 32,
                     .pixels = RgbaWithTransparentLeft(picture)});
}

std::vector<uint8_t> AsJxl(const RgbImage& picture) {
  return EncodeJxl({.width = static_cast<uint32_t>(picture.width),
                    .height = static_cast<uint32_t>(picture.height),
                    .channels = 4,
                    .container = true,
                    .frames = {RgbaWithTransparentLeft(picture)}});
}

// Lossless, as avifenc writes it from the PNG; empty when avifenc fails.
std::vector<uint8_t> AsAvif(const RgbImage& picture) {
  const std::string stem =
      testing::TempDir() + "pelorine_avif_" + std::to_string(getpid());
  const std::vector<uint8_t> png = AsPng(picture);
  std::ofstream(stem + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()),
             static_cast<std::streamsize>(png.size()));
  const std::string command =
      "avifenc -l -s 10 " + stem + ".png -o " + stem + ".avif >/dev/null 2>&1";
  std::vector<uint8_t> avif;
  if (std::system(command.c_str()) == 0) {
    if (auto bytes = ReadWholeFile(stem + ".avif")) avif = std::move(*bytes);
  }
  std::remove((stem + ".png").c_str());
  std::remove((stem + ".avif").c_str());
  return avif;
}

// Palette entry `index` of the run-length bitmap below.
Rgb PaletteColour(int index) {
  return {static_cast<uint8_t>(index * 4), 200,
          static_cast<uint8_t>(255 - index * 4)};
}

// A picture of 64 colours, each pixel's the palette entry (x + y) % 64.
RgbImage PalettePicture(int width, int height) {
  RgbImage image = Filled(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.set(x, y, PaletteColour((x + y) % 64));
  }
  return image;
}

// The palette picture as an RLE8 bitmap whose rows begin with a delta over
// the transparent columns, then give each pixel a run of its own.
std::vector<uint8_t> AsRunLengthBitmap(int width, int height) {
  std::vector<uint8_t> data;
  for (int line = 0; line < height; ++line) {
    const int y = height - 1 - line;
    data.insert(data.end(), {0, 2, kTransparentColumns, 0});
    for (int x = kTransparentColumns; x < width; ++x) {
      data.insert(data.end(), {1, static_cast<uint8_t>((x + y) % 64)});
    }
    data.insert(data.end(), {0, 0});
  }
  std::vector<Rgb> palette;
  for (int i = 0; i < 64; ++i) palette.push_back(PaletteColour(i));
  return BuildCompressedBitmap({.width = width,
                                .height = height,
                                .compression = 1,
                                .palette = palette,
                                .data = data});
}

// Each kind shows as the others do, at its own size or centred, and its
// transparent pixels (in a run-length bitmap, those a delta jumps over)
// show the canvas background.
TEST_F(MainWindowTest, ShowsEachKindWithTransparencyInBothModes) {
  const RgbImage pattern = Pattern(200, 100);
  const RgbImage few_colours = PalettePicture(200, 100);
  const struct {
    const char* format;
    const char* file_name;
    const RgbImage& picture;
    std::vector<uint8_t> bytes;
  } kPictures[] = {
      {"PNG", "picture.png", pattern, AsPng(pattern)},
      {"WebP", "picture.webp", pattern, AsWebp(pattern)},
      {"TIFF", "picture.tif", pattern, AsTiff(pattern)},
      {"JPEG XL", "picture.jxl", pattern, AsJxl(pattern)},
      {"HEIF (AVIF)", "picture.avif", pattern, AsAvif(pattern)},
      {"Windows bitmap, RLE8", "picture.bmp", few_colours,
       AsRunLengthBitmap(200, 100)},
  };
  const struct {
    const char* button;
    QPoint place;
  } kModes[] = {{"单选框2", {0, 0}}, {"单选框1", {105, 51}}};
  for (const auto& [format, file_name, picture, bytes] : kPictures) {
    const RgbImage shown = Pasted(
        picture, Filled(kTransparentColumns, 100, Source().BackgroundColour()),
        0, 0);
    LoadPicture(WriteFile(QString::fromUtf8(file_name), bytes));
    for (const auto& [button, place] : kModes) {
      SCOPED_TRACE(testing::Message() << format << ", " << button);
      Click(button);
      const RgbImage expected =
          Pasted(Filled(410, 202, Source().BackgroundColour()), shown,
                 place.x(), place.y());
      EXPECT_TRUE(SameImage(Source().ClientImage(), expected));
      EXPECT_TRUE(SameImage(Painted(Source()),
                            Framed(expected, Source().FrameColour())));
    }
    Click("单选框2");
  }
}

}  // namespace
}  // namespace pelorine::test
