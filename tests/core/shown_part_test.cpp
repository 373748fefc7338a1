// Own size asks a JPEG or WebP decoder for only the top-left part it shows;
// what it shows is byte for byte the corner of the whole decode, whatever
// the variant and the size of the client area.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/webp/webp_decoder.h"
#include "jpeg_builder.h"
#include "shown_rendering.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

// A case pairs a label for the trace with the row decoder to call and the encoded file bytes.
struct ShownCase {
  std::string name;
  RowDecoder decode_rows;
  std::vector<uint8_t> file;
};

// The recipes vary chroma sharing, progressive coding, component count and stored colour space.
// The last recipe gives no quality, so the builder uses its default.
std::vector<ShownCase> JpegCases() {
  const struct {
    std::string name;
    test::JpegRecipe recipe;
  } kRecipes[] = {
      {"4:2:0", {.width = 1001, .height = 300, .quality = 85}},
      {"4:2:0, 3 columns beyond the client area",
       {.width = 413, .height = 230, .quality = 85}},
      {"4:4:4",
       {.width = 700, .height = 250, .full_chroma = true, .quality = 85}},
      {"progressive",
       {.width = 640, .height = 480, .progressive = true, .quality = 85}},
      {"greyscale",
       {.width = 500,
        .height = 300,
        .components = 1,
        .input_space = JCS_GRAYSCALE,
        .quality = 85}},
      {"CMYK",
       {.width = 500,
        .height = 250,
        .components = 4,
        .input_space = JCS_CMYK,
        .quality = 85}},
      {"YCCK",
       {.width = 500,
        .height = 250,
        .components = 4,
        .input_space = JCS_CMYK,
        .stored_space = JCS_YCCK,
        .quality = 85}},
      {"smaller than the client area", {.width = 300, .height = 150}},
  };
  std::vector<ShownCase> cases;
  for (const auto& [name, recipe] : kRecipes) {
    // The JPEG cases all go through DecodeJpegRows.
    cases.push_back({"JPEG " + name, DecodeJpegRows, test::NoiseJpeg(recipe)});
  }
  return cases;
}

// Odd sizes put the crop's edges between the pixel pairs that share chroma.
std::vector<ShownCase> WebpCases() {
  constexpr int kWidth = 301;
  constexpr int kHeight = 157;
  const struct {
    std::string name;
    bool with_alpha;
    bool lossless;
  } kKinds[] = {{"lossy", false, false},
                {"lossy with alpha", true, false},
                {"lossless with alpha", true, true}};
  std::vector<ShownCase> cases;
  for (const auto& kind : kKinds) {
    // All three WebP kinds share one odd size, and alpha samples are added only for the kinds that
    // carry alpha.
    cases.push_back({"WebP " + kind.name, DecodeWebpRows,
                     test::EncodeWebp(kWidth, kHeight,
                                      test::PhotoLikeSamples(kWidth, kHeight,
                                                             kind.with_alpha),
                                      kind.with_alpha, kind.lossless)});
  }
  return cases;
}

// Each file is rendered at own size twice: once letting the decoder decode only the part shown,
// once from the whole decode. The two renderings must be equal byte for byte.
TEST(ShownPart, OwnSizeFromThePartIsTheWholeDecodesCorner) {
  // The clients range from the canvas defaults down to 33 x 17 and up to 300 x 156, each with its
  // own background colour.
  const RenderingSettings kClients[] = {
      test::kCanvasSettings,
      {33, 17, {240, 240, 240}, Resampling::kAreaAverage},
      {64, 48, {0, 0, 0}, Resampling::kAreaAverage},
      {300, 156, {255, 255, 255}, Resampling::kAreaAverage}};
  std::vector<ShownCase> cases = JpegCases();
  // The WebP cases are moved onto the end of the JPEG list, so a single loop tries every file
  // against every client.
  for (ShownCase& webp : WebpCases()) cases.push_back(std::move(webp));
  for (const ShownCase& shown : cases) {
    for (const RenderingSettings& client : kClients) {
      SCOPED_TRACE(testing::Message()
                   << shown.name << " in " << client.client_width << " x "
                   << client.client_height);
      EXPECT_EQ(
          test::RenderShown(shown.decode_rows, shown.file, client,
                            DisplayMode::kOwnSize,
                            test::ShownDecode::kAsTheModeAsks),
          test::RenderShown(shown.decode_rows, shown.file, client,
                            DisplayMode::kOwnSize, test::ShownDecode::kWhole));
    }
  }
}

}  // namespace
}  // namespace pelorine
