#include <cstdint>
#include <vector>

#include "main_window_fixture.h"
#include "png_builder.h"
#include "test_images.h"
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

// PNG and WebP pictures show as the other kinds do, at their own size or
// centred, and their transparent pixels show the canvas background.
TEST_F(MainWindowTest, ShowsPngAndWebpPicturesInBothModes) {
  const RgbImage picture = Pattern(200, 100);
  const RgbImage shown = Pasted(
      picture, Filled(kTransparentColumns, 100, Source().BackgroundColour()), 0,
      0);
  const struct {
    const char* file_name;
    std::vector<uint8_t> bytes;
  } kPictures[] = {
      {"picture.png", AsPng(picture)},
      {"picture.webp", AsWebp(picture)},
  };
  const struct {
    const char* button;
    QPoint place;
  } kModes[] = {{"单选框2", {0, 0}}, {"单选框1", {105, 51}}};
  for (const auto& [file_name, bytes] : kPictures) {
    LoadPicture(WriteFile(QString::fromUtf8(file_name), bytes));
    for (const auto& [button, place] : kModes) {
      SCOPED_TRACE(testing::Message() << file_name << ", " << button);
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
