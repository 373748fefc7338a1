// What the client area shows of a WebP file decoded to the part or the
// shrunk picture each mode asks for, against the same rendering made from
// the whole decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codecs/webp/webp_decoder.h"
#include "render/client_area_rendering.h"
#include "rendering_difference.h"
#include "shown_rendering.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

using test::Compare;
using test::Difference;
using test::kCanvasSettings;

using Decode = test::ShownDecode;

RgbImage Render(const std::vector<uint8_t>& file,
                const RenderingSettings& settings, DisplayMode mode,
                Decode decode) {
  return test::RenderShown(DecodeWebpRows, file, settings, mode, decode);
}

struct Kind {
  const char* name;
  bool with_alpha;
  bool lossless;
};
constexpr Kind kKinds[] = {{"lossy", false, false},
                           {"lossy with alpha", true, false},
                           {"lossless with alpha", true, true}};

// Fit decodes the picture shrunk by libwebp to about twice the drawn size;
// the sizes shrink by about 3 and 5.4, no whole factor.
TEST(WebpShown, FitDiffersFromTheWholeDecodeByAtMostOneOnAverage) {
  const struct {
    int width;
    int height;
  } kSizes[] = {{1241, 603}, {2203, 1105}};
  for (const auto& size : kSizes) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(testing::Message() << kind.name << " at " << size.width
                                      << " x " << size.height);
      const std::vector<uint8_t> file = test::EncodeWebp(
          size.width, size.height,
          test::PhotoLikeSamples(size.width, size.height, kind.with_alpha),
          kind.with_alpha, kind.lossless);
      const Difference difference =
          Compare(Render(file, kCanvasSettings, DisplayMode::kScaledToFit,
                         Decode::kAsTheModeAsks),
                  Render(file, kCanvasSettings, DisplayMode::kScaledToFit,
                         Decode::kWhole));
      EXPECT_LE(difference.mean, 1.0);
      EXPECT_LE(difference.most, 16);
    }
  }
}

// The first frame of an animation, whether it covers the canvas and is
// decoded to what is shown or lies on a part of it; the second frame, in
// another colour, never shows.
TEST(WebpShown, AnAnimationShowsItsFirstFrameInEveryMode) {
  constexpr int kWidth = 900;
  constexpr int kHeight = 500;
  const std::vector<uint8_t> first = test::EncodeWebp(
      kWidth, kHeight, test::PhotoLikeSamples(kWidth, kHeight, false), false,
      false);
  const std::vector<uint8_t> blue_pixels = [] {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      pixels.insert(pixels.end(), {0, 0, 255});
    }
    return pixels;
  }();
  const std::vector<uint8_t> blue =
      test::EncodeWebp(kWidth, kHeight, blue_pixels, false, true);
  const std::vector<uint8_t> covering = test::EncodeWebpAnimation(
      kWidth, kHeight, {{.file = first}, {.file = blue}});
  const std::vector<uint8_t> placed = test::EncodeWebpAnimation(
      kWidth + 40, kHeight + 20,
      {{.file = first, .x_offset = 20, .y_offset = 10}, {.file = blue}});
  for (DisplayMode mode : {DisplayMode::kOwnSize, DisplayMode::kScaledToFit}) {
    SCOPED_TRACE(mode == DisplayMode::kOwnSize ? "own size" : "fit");
    const RgbImage shown =
        Render(covering, kCanvasSettings, mode, Decode::kAsTheModeAsks);
    EXPECT_EQ(
        shown.pixels,
        Render(first, kCanvasSettings, mode, Decode::kAsTheModeAsks).pixels);
    EXPECT_EQ(
        Render(placed, kCanvasSettings, mode, Decode::kAsTheModeAsks).pixels,
        Render(placed, kCanvasSettings, mode, Decode::kWhole).pixels);
  }
}

}  // namespace
}  // namespace pelorine
