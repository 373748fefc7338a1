// The fit rendering made from a DCT-scaled decode against the same rendering
// made from the whole decode, area-averaged from full size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "jpeg_builder.h"
#include "photo_like_image.h"
#include "render/client_area_rendering.h"
#include "rendering_difference.h"
#include "shown_rendering.h"

namespace pelorine {
namespace {

using test::Compare;
using test::Difference;
using test::EncodeJpeg;
using test::JpegRecipe;
using test::kCanvasSettings;
using test::RenderJpeg;
using test::ShownDecode;

// What fit shows of a width x height picture's file, cut to the drawn
// rectangle.
RgbImage DrawnPart(const std::vector<uint8_t>& file, int width, int height,
                   ShownDecode decode) {
  const RgbImage shown =
      RenderJpeg(file, kCanvasSettings, DisplayMode::kScaledToFit, decode);
  const PlacedRect placed = PlaceScaledToFit(410, 202, width, height);
  RgbImage drawn = MakeFilledImage(placed.width, placed.height, {});
  for (int y = 0; y < placed.height; ++y) {
    std::copy_n(shown.row(placed.y + y) + size_t{3} * placed.x, drawn.stride(),
                drawn.row(y));
  }
  return drawn;
}

// Sizes drawn 410 wide whose decode is shrunk by 1/2, 1/4 and 1/8, each
// barely twice the drawn size, the worst case; all leave partial blocks at
// the right and bottom.
struct Scale {
  const char* name;
  int width;
  int height;
};
constexpr Scale kScales[] = {
    {"1/2", 1703, 803}, {"1/4", 3403, 1605}, {"1/8", 6803, 3205}};

std::vector<uint8_t> Samples(const RgbImage& image, int components) {
  std::vector<uint8_t> samples;
  samples.reserve(image.pixels.size() / 3 * components);
  for (size_t i = 0; i < image.pixels.size(); i += 3) {
    if (components == 1) {
      samples.push_back(image.pixels[i + 1]);
    } else if (components == 3) {
      samples.insert(samples.end(), image.pixels.begin() + i,
                     image.pixels.begin() + i + 3);
    } else {  // ink: the darker the channel, the more ink; black from grey
      const uint8_t grey = image.pixels[i + 1];
      samples.insert(samples.end(),
                     {static_cast<uint8_t>(255 - image.pixels[i]),
                      static_cast<uint8_t>(255 - image.pixels[i + 1]),
                      static_cast<uint8_t>(255 - image.pixels[i + 2]),
                      static_cast<uint8_t>(grey / 4)});
    }
  }
  return samples;
}

Difference MeasureAt(const Scale& scale, const RgbImage& image,
                     JpegRecipe recipe) {
  recipe.width = scale.width;
  recipe.height = scale.height;
  const std::vector<uint8_t> file =
      EncodeJpeg(recipe, Samples(image, recipe.components));
  return Compare(
      DrawnPart(file, scale.width, scale.height, ShownDecode::kAsTheModeAsks),
      DrawnPart(file, scale.width, scale.height, ShownDecode::kWhole));
}

TEST(FitQuality, PhotosDifferByAtMostOneOnAverageAndSixteenAnywhere) {
  const struct {
    std::string name;
    JpegRecipe recipe;
  } kKinds[] = {
      {"colour", {.quality = 90}},
      {"progressive", {.progressive = true, .quality = 90}},
      {"4:4:4", {.full_chroma = true, .quality = 90}},
      {"greyscale",
       {.components = 1, .input_space = JCS_GRAYSCALE, .quality = 90}},
      {"CMYK", {.components = 4, .input_space = JCS_CMYK, .quality = 90}},
      {"YCCK",
       {.components = 4,
        .input_space = JCS_CMYK,
        .stored_space = JCS_YCCK,
        .quality = 90}},
  };
  for (const Scale& scale : kScales) {
    const RgbImage photo = MakePhotoLikeImage(scale.width, scale.height);
    for (const auto& kind : kKinds) {
      SCOPED_TRACE(kind.name + std::string(" at ") + scale.name);
      const Difference difference = MeasureAt(scale, photo, kind.recipe);
      EXPECT_LE(difference.mean, 1.0);
      EXPECT_LE(difference.most, 16);
    }
  }
}

RgbImage Checkerboard(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + y) % 2 == 0) image.set(x, y, {255, 255, 255});
    }
  }
  return image;
}

// Black strokes one and two pixels wide on white, in glyph-sized cells of
// 7 x 12 pixels with 2-pixel gaps, lines 16 pixels apart.
RgbImage TextLike(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, {255, 255, 255});
  uint32_t state = 7;
  for (int top = 2; top + 12 <= height; top += 16) {
    for (int left = 2; left + 7 <= width; left += 9) {
      state = state * 1103515245 + 12345;
      const uint32_t strokes = state >> 8;
      const int thick = 1 + (strokes & 1);
      for (int y = top; y < top + 12; ++y) {
        for (int x = left; x < left + 7; ++x) {
          const bool stem = (strokes & 2) && x - left < thick;
          const bool right = (strokes & 4) && left + 7 - x <= thick;
          const bool bar = (strokes & 8) && y - top >= 5 && y - top < 5 + thick;
          const bool foot = (strokes & 16) && top + 12 - y <= thick;
          if (stem || right || bar || foot) image.set(x, y, {});
        }
      }
    }
  }
  return image;
}

// A stroke that a shrunk picture's pixel boundary cuts lands half in each of
// two coarse pixels, which the area average can then only spread over both:
// text differs far more than photos. Measured with libjpeg-turbo 2.1.5
// (mean, most): checkerboard 0.48, 7 / 0.50, 2 / 0.37, 3 and text 6.6, 52 /
// 9.1, 68 / 5.4, 34 at 1/2, 1/4, 1/8; the bounds leave a little room.
TEST(FitQuality, HardEdgesStayWithinTheirMeasuredDifference) {
  const struct {
    std::string name;
    RgbImage (*make)(int, int);
    double mean;
    int most;
  } kKinds[] = {
      {"one-pixel checkerboard", Checkerboard, 1.0, 8},
      {"text", TextLike, 10.0, 72},
  };
  for (const Scale& scale : kScales) {
    for (const auto& kind : kKinds) {
      SCOPED_TRACE(kind.name + std::string(" at ") + scale.name);
      const Difference difference = MeasureAt(
          scale, kind.make(scale.width, scale.height), {.quality = 90});
      EXPECT_LE(difference.mean, kind.mean);
      EXPECT_LE(difference.most, kind.most);
    }
  }
}

}  // namespace
}  // namespace pelorine
