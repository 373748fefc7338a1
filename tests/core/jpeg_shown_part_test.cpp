// The JPEG decoder makes only what a display mode shows: the top-left part
// for own size, a DCT-scaled picture for fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "jpeg_builder.h"
#include "render/client_area_rendering.h"
#include "shown_rendering.h"

namespace pelorine {
namespace {

using test::EncodeJpeg;
using test::FindSegment;
using test::JpegRecipe;
using test::kCanvasSettings;
using test::NoiseJpeg;
using test::RenderJpeg;
using test::ShownDecode;

// Asks for a fixed part and notes the size of what arrives.
class NeedRecorder : public PictureRowSink {
 public:
  explicit NeedRecorder(PictureNeed need) : need_(need) {}
  PictureNeed Need(int, int) override { return need_; }
  bool Start(int width, int height, bool) override {
    started_width = width;
    started_height = height;
    return true;
  }
  void TakeRow(const uint8_t*, const uint8_t*) override { ++rows; }

  int started_width = 0;
  int started_height = 0;
  int rows = 0;

 private:
  PictureNeed need_;
};

std::vector<uint8_t> FlatJpeg(int width, int height) {
  return EncodeJpeg({.width = width, .height = height, .quality = 50},
                    std::vector<uint8_t>(size_t{3} * width * height, 120));
}

TEST(JpegShownPart, DeliversWholeIMcusOfTheTopLeftOrTheSmallestScaleThatFits) {
  using enum PictureNeed::Kind;
  const JpegRecipe kGrey = {.width = 1001,
                            .height = 300,
                            .components = 1,
                            .input_space = JCS_GRAYSCALE};
  const JpegRecipe kFullChroma = {
      .width = 1001, .height = 300, .full_chroma = true};
  struct Size {
    int width;
    int height;
  };
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    PictureNeed need;
    Size delivered;
  } kCases[] = {
      {"4:2:0, 16-pixel iMCUs",
       FlatJpeg(1001, 300),
       {kTopLeft, 410, 202},
       {416, 202}},
      {"4:2:0, no whole iMCU beyond the crop",
       FlatJpeg(413, 300),
       {kTopLeft, 410, 202},
       {413, 202}},
      {"greyscale, 8-pixel iMCUs",
       EncodeJpeg(kGrey, std::vector<uint8_t>(1001 * 300, 99)),
       {kTopLeft, 410, 202},
       {416, 202}},
      {"4:4:4, 8-pixel iMCUs, one beyond a whole one",
       EncodeJpeg(kFullChroma, std::vector<uint8_t>(1001 * 300 * 3, 99)),
       {kTopLeft, 408, 202},
       {416, 202}},
      {"whole", FlatJpeg(1001, 300), {}, {1001, 300}},
      {"1/8", FlatJpeg(3400, 1600), {kShrunk, 410, 192}, {425, 200}},
      {"1/4, as 1/8 is 2 pixels too narrow",
       FlatJpeg(3264, 1600),
       {kShrunk, 410, 201},
       {816, 400}},
      {"1/4", FlatJpeg(1700, 800), {kShrunk, 410, 192}, {425, 200}},
      {"1/2", FlatJpeg(900, 400), {kShrunk, 410, 182}, {450, 200}},
      {"1/2 rounding up", FlatJpeg(819, 404), {kShrunk, 409, 202}, {410, 202}},
      {"1/1", FlatJpeg(300, 150), {kShrunk, 300, 150}, {300, 150}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    NeedRecorder recorder(test_case.need);
    ASSERT_TRUE(DecodeJpegRows(test_case.file, {}, recorder));
    EXPECT_EQ(recorder.started_width, test_case.delivered.width);
    EXPECT_EQ(recorder.started_height, test_case.delivered.height);
    EXPECT_EQ(recorder.rows, test_case.delivered.height);
  }
}

bool DecodesFor(const std::vector<uint8_t>& file, DisplayMode mode) {
  ClientAreaRenderer renderer(kCanvasSettings, mode);
  return DecodeJpegRows(file, {}, renderer) &&
         renderer.Finish() !=
             MakeFilledImage(410, 202, kCanvasSettings.background);
}

TEST(JpegShownPart, CutShortAndDamagedFilesInBothModes) {
  const JpegRecipe baseline = {.width = 1000, .height = 600, .quality = 85};
  JpegRecipe progressive = baseline;
  progressive.progressive = true;
  auto cut_in_first_scan = [](std::vector<uint8_t> file) {
    const size_t scan = FindSegment(file, 0xDA);
    file.resize((scan + test::FindScanData(file).end) / 2);
    return file;
  };
  const std::vector<uint8_t> good = NoiseJpeg(baseline);
  const size_t frame = FindSegment(good, 0xC0);
  const size_t scan = FindSegment(good, 0xDA);
  std::vector<uint8_t> twelve_bit = good;
  twelve_bit[frame + 4] = 12;
  // A single-scan file followed by another scan header instead of its end:
  // a fatal error, but only once the picture's last row has been decoded.
  std::vector<uint8_t> second_scan(good.begin(), good.end() - 2);
  second_scan.insert(
      second_scan.end(), good.begin() + scan,
      good.begin() + scan + 2 + (good[scan + 2] << 8 | good[scan + 3]));
  second_scan.insert(second_scan.end(), {0xFF, 0xD9});

  const struct {
    std::string name;
    std::vector<uint8_t> file;
    bool own_size;
    bool fit;
  } kCases[] = {
      {"baseline cut short", cut_in_first_scan(good), true, true},
      {"progressive cut short", cut_in_first_scan(NoiseJpeg(progressive)), true,
       true},
      {"12-bit samples", twelve_bit, false, false},
      {"cut before the first scan",
       {good.begin(), good.begin() + scan},
       false,
       false},
      {"damage below what own size shows", second_scan, true, false},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(DecodesFor(test_case.file, DisplayMode::kOwnSize),
              test_case.own_size);
    EXPECT_EQ(DecodesFor(test_case.file, DisplayMode::kScaledToFit),
              test_case.fit);
  }
}

}  // namespace
}  // namespace pelorine
