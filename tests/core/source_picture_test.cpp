/*
 * Tests SourcePicture, which takes a picture file's bytes and a display mode and hands back the
 * client area's rendering for the given settings. The decoder passed in runs only when a rendering
 * is asked for, and once per mode for the same bytes, with each mode's result kept across repaints
 * and switches. New bytes start the decoding over. A failed decode drops the bytes, so both modes
 * show just the background colour.
 */
#include "render/source_picture.h"

#include <gtest/gtest.h>

namespace pelorine {
namespace {

constexpr Rgb kFace{240, 240, 240};
// A client area of 410 x 202 pixels; every expected rendering below is measured against this size
// and the face colour.
const RenderingSettings kSettings{410, 202, kFace, Resampling::kAreaAverage};

DecodedPicture Flat(int width, int height, Rgb colour) {
  DecodedPicture picture;
  picture.image = MakeFilledImage(width, height, colour);
  return picture;
}

// Counts decodes; the bytes' first byte says how wide the picture is, 0 means
// the bytes do not decode.
struct CountingDecoder {
  int calls = 0;
  SourcePicture::Decoder decoder() {
    return [this](Bytes bytes, PictureRowSink& sink) -> DecodeStatus {
      ++calls;
      if (bytes.empty() || bytes[0] == 0) return NotAPicture();
      // The picture is ten times the first byte wide and 100 high, all red: {20} gives 200 x 100
      // and {30} gives 300 x 100.
      return SendRows(Flat(bytes[0] * 10, 100, {255, 0, 0}), sink);
    };
  }
};

TEST(SourcePicture, DecodesOncePerModeWhateverTheRepaintsAndSwitches) {
  CountingDecoder counting;
  SourcePicture picture(counting.decoder());
  EXPECT_EQ(counting.calls, 0);
  picture.SetBytes({20});
  // SetBytes only stores the bytes; the decoder is called from Rendering.
  EXPECT_EQ(counting.calls, 0) << "decoding waits for the first repaint";
  picture.Rendering(kSettings);
  picture.Rendering(kSettings);
  EXPECT_EQ(counting.calls, 1);
  picture.SetDisplayMode(DisplayMode::kScaledToFit);
  picture.Rendering(kSettings);
  EXPECT_EQ(counting.calls, 2) << "the other mode decodes for itself";
  picture.SetDisplayMode(DisplayMode::kOwnSize);
  picture.Rendering(kSettings);
  picture.SetDisplayMode(DisplayMode::kScaledToFit);
  picture.Rendering(kSettings);
  // Switching back and forth reuses both kept results, so the count stays at 2.
  EXPECT_EQ(counting.calls, 2);
  picture.SetBytes({30});
  picture.Rendering(kSettings);
  EXPECT_EQ(counting.calls, 3);
  // The mode is still scaled to fit. A 300 x 100 picture centred in 410 x 202 starts at ((410 -
  // 300) / 2, (202 - 100) / 2) = (55, 51), so that pixel is red. A 200 x 100 picture would start
  // at column 105, leaving (55, 51) in the face colour.
  EXPECT_EQ(picture.Rendering(kSettings).at(55, 51), (Rgb{255, 0, 0}))
      << "the new 300 x 100 picture, not the kept 200 x 100 one";
}

TEST(SourcePicture, BytesThatFailToDecodeAreDroppedAndNotTriedAgain) {
  CountingDecoder counting;
  SourcePicture picture(counting.decoder());
  picture.SetBytes({0, 1, 2});
  // A refused file leaves the whole area in the face colour.
  EXPECT_EQ(picture.Rendering(kSettings), MakeFilledImage(410, 202, kFace));
  EXPECT_FALSE(picture.has_bytes());
  picture.Rendering(kSettings);
  picture.SetDisplayMode(DisplayMode::kScaledToFit);
  EXPECT_EQ(picture.Rendering(kSettings), MakeFilledImage(410, 202, kFace));
  EXPECT_EQ(counting.calls, 1);
}

// A file may decode for what own size shows and fail further on: the picture
// is then gone from both modes.
TEST(SourcePicture, AFailureInOneModeRemovesThePictureFromBoth) {
  int calls = 0;
  SourcePicture picture([&](Bytes, PictureRowSink& sink) -> DecodeStatus {
    // The first call, for own size, succeeds. The second, for scaled to fit, fails.
    if (++calls > 1) return CutShort("test");
    return SendRows(Flat(20, 10, {0, 0, 255}), sink);
  });
  picture.SetBytes({1});
  EXPECT_EQ(picture.Rendering(kSettings).at(0, 0), (Rgb{0, 0, 255}));
  picture.SetDisplayMode(DisplayMode::kScaledToFit);
  EXPECT_EQ(picture.Rendering(kSettings), MakeFilledImage(410, 202, kFace));
  EXPECT_FALSE(picture.has_bytes());
  picture.SetDisplayMode(DisplayMode::kOwnSize);
  EXPECT_EQ(picture.Rendering(kSettings), MakeFilledImage(410, 202, kFace));
  // Back in own size, nothing is decoded again, and the own-size result that had been kept is gone
  // too.
  EXPECT_EQ(calls, 2);
}

TEST(SourcePicture, ModeSurvivesPictureChangesAndSameModeNeedsNoRepaint) {
  CountingDecoder counting;
  SourcePicture picture(counting.decoder());
  // The mode starts as own size. SetDisplayMode returns true only when the mode actually changes.
  EXPECT_FALSE(picture.SetDisplayMode(DisplayMode::kOwnSize));
  EXPECT_TRUE(picture.SetDisplayMode(DisplayMode::kScaledToFit));
  EXPECT_FALSE(picture.SetDisplayMode(DisplayMode::kScaledToFit));
  // (410 - 200) / 2 = 105 and (202 - 100) / 2 = 51. The last red pixel is (105 + 199, 51 + 99) =
  // (304, 150). A picture smaller than the area is not enlarged.
  picture.SetBytes({20});  // 200 x 100, centred at (105, 51)
  const RgbImage& shown = picture.Rendering(kSettings);
  EXPECT_EQ(shown.at(104, 51), kFace);
  EXPECT_EQ(shown.at(105, 51), (Rgb{255, 0, 0}));
  EXPECT_EQ(shown.at(304, 150), (Rgb{255, 0, 0}));
  EXPECT_EQ(shown.at(305, 150), kFace);
}

TEST(SourcePicture, NewBackgroundColourRendersAgain) {
  SourcePicture picture(
      [](Bytes, PictureRowSink&) -> DecodeStatus { return NotAPicture(); });
  EXPECT_EQ(picture.Rendering(kSettings).at(0, 0), kFace);
  RenderingSettings dark = kSettings;
  dark.background = {10, 20, 30};
  EXPECT_EQ(picture.Rendering(dark).at(409, 201), (Rgb{10, 20, 30}));
}

}  // namespace
}  // namespace pelorine
