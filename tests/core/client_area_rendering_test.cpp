/*
 * ClientAreaRenderer is driven like a decoder's row sink. Need answers how much of a picture of a
 * given size the mode shows. SendRows, or Start then TakeRow, delivers the rows. Finish returns a
 * canvas filled with the face colour with the picture drawn on it. At own size the picture starts
 * at the top-left corner and the canvas cuts it off; scaled to fit, it is shrunk and centred.
 * Transparent pixels blend with the background, and a picture that stops early leaves only the
 * background.
 */
#include "render/client_area_rendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codecs/picture_row_sink.h"

namespace pelorine {
namespace {

constexpr Rgb kFace{240, 240, 240};

// A picture whose pixel (x, y) is (x, y, 7), so each pixel says where it came
// from.
DecodedPicture Coordinates(int width, int height) {
  DecodedPicture picture;
  picture.image = MakeFilledImage(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.image.set(x, y,
                        {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7});
  return picture;
}

// Every renderer here draws on a 410 x 202 canvas. A null picture sends no rows, so Finish has
// nothing to draw.
RgbImage Render(const DecodedPicture* picture, DisplayMode mode) {
  ClientAreaRenderer renderer({410, 202, kFace, Resampling::kAreaAverage},
                              mode);
  if (picture != nullptr) {
    EXPECT_TRUE(SendRows(*picture, renderer));
  }
  return renderer.Finish();
}

TEST(ClientAreaRendering, WithoutPictureEveryPixelIsTheBackground) {
  for (DisplayMode mode : {DisplayMode::kOwnSize, DisplayMode::kScaledToFit}) {
    EXPECT_EQ(Render(nullptr, mode), MakeFilledImage(410, 202, kFace));
  }
}

TEST(ClientAreaRendering, OwnSizeStartsAtTheCornerAndIsCutOff) {
  const DecodedPicture small = Coordinates(200, 100);
  const RgbImage shown = Render(&small, DisplayMode::kOwnSize);
  // Picture pixel (x, y) lands on canvas pixel (x, y); column 200 and row 100 lie just past the
  // 200 x 100 picture.
  EXPECT_EQ(shown.at(0, 0), (Rgb{0, 0, 7}));
  EXPECT_EQ(shown.at(199, 99), (Rgb{199, 99, 7}));
  EXPECT_EQ(shown.at(200, 0), kFace);
  EXPECT_EQ(shown.at(0, 100), kFace);

  const DecodedPicture big = Coordinates(1024, 768);
  const RgbImage cut = Render(&big, DisplayMode::kOwnSize);
  // The canvas's last pixel shows the big picture's own (409, 201); its red is 409 cut to a byte,
  // as Coordinates stores it.
  EXPECT_EQ(cut.at(409, 201), (Rgb{static_cast<uint8_t>(409), 201, 7}));
}

TEST(ClientAreaRendering, ScaledToFitFillsExactlyThePlacedRectangle) {
  // 1000 x 1000 is drawn 202 x 202 at (104, 0).
  DecodedPicture square;
  square.image = MakeFilledImage(1000, 1000, {9, 99, 199});
  // The scale is the smaller of 410 / 1000 and 202 / 1000, so each side is drawn as 202, and (410
  // - 202) / 2 = 104 centres it; columns 104 to 305 show the picture.
  const RgbImage shown = Render(&square, DisplayMode::kScaledToFit);
  for (int y : {0, 201}) {
    EXPECT_EQ(shown.at(103, y), kFace);
    EXPECT_EQ(shown.at(104, y), (Rgb{9, 99, 199}));
    EXPECT_EQ(shown.at(305, y), (Rgb{9, 99, 199}));
    EXPECT_EQ(shown.at(306, y), kFace);
  }
}

TEST(ClientAreaRendering, TransparentPixelsShowTheBackground) {
  DecodedPicture icon;
  icon.image = MakeFilledImage(4, 1, {0, 0, 0});
  // There is one alpha value per pixel: 0 shows only the background and 255 shows only the
  // picture.
  icon.alpha = {0, 255, 128, 64};
  const RgbImage shown = Render(&icon, DisplayMode::kOwnSize);
  EXPECT_EQ(shown.at(0, 0), kFace);
  EXPECT_EQ(shown.at(1, 0), (Rgb{0, 0, 0}));
  // Partly covered pixels blend with the background, rounded to the
  // nearest: 240 x 127 / 255 = 119.5 and 240 x 191 / 255 = 179.8.
  EXPECT_EQ(shown.at(2, 0), (Rgb{120, 120, 120}));
  EXPECT_EQ(shown.at(3, 0), (Rgb{180, 180, 180}));
}

TEST(ClientAreaRendering, APictureCutShortShowsOnlyTheBackground) {
  const DecodedPicture picture = Coordinates(300, 100);
  for (DisplayMode mode : {DisplayMode::kOwnSize, DisplayMode::kScaledToFit}) {
    ClientAreaRenderer renderer({410, 202, kFace, Resampling::kAreaAverage},
                                mode);
    // Start declares 300 x 100, but only 99 rows follow, so the last row never arrives.
    ASSERT_TRUE(renderer.Start(300, 100, /*with_alpha=*/false));
    for (int y = 0; y < 99; ++y) {
      renderer.TakeRow(picture.image.row(y), nullptr);
    }
    // None of the 99 delivered rows may remain on the canvas.
    EXPECT_EQ(renderer.Finish(), MakeFilledImage(410, 202, kFace));
  }
}

TEST(ClientAreaRendering, AsksForNoMoreThanTheModeShows) {
  using enum PictureNeed::Kind;
  constexpr DisplayMode kOwn = DisplayMode::kOwnSize;
  constexpr DisplayMode kFit = DisplayMode::kScaledToFit;
  // Fit asks for twice the drawn size, at most the whole picture.
  const struct {
    DisplayMode mode;
    int width;
    int height;
    PictureNeed need;
  } kCases[] = {
      {kOwn, 1024, 768, {kTopLeft, 410, 202}},
      {kOwn, 200, 100, {kTopLeft, 200, 100}},
      {kFit, 1024, 768, {kShrunk, 538, 404}},  // drawn 269 x 202
      {kFit, 800, 300, {kShrunk, 800, 300}},   // drawn 409 x 153
      {kFit, 2000, 300, {kShrunk, 820, 122}},  // drawn 410 x 61
      {kFit, 200, 100, {kShrunk, 200, 100}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(std::to_string(test_case.width) + " x " +
                 std::to_string(test_case.height));
    ClientAreaRenderer renderer({410, 202, kFace, Resampling::kAreaAverage},
                                test_case.mode);
    // Own size asks for the top-left part the canvas can hold, so 1024 x 768 gives 410 x 202. Fit
    // asks for twice the drawn size, so 269 x 202 gives 538 x 404, capped at the picture's own
    // size as with 800 x 300.
    const PictureNeed need = renderer.Need(test_case.width, test_case.height);
    EXPECT_EQ(need.kind, test_case.need.kind);
    EXPECT_EQ(need.width, test_case.need.width);
    EXPECT_EQ(need.height, test_case.need.height);
  }
}

// A decoder that met the need delivers less than the picture; what is drawn
// must not change.
TEST(ClientAreaRendering, DrawsAPartOrAShrunkPictureWhereTheWholeWouldBe) {
  const DecodedPicture big = Coordinates(1024, 768);

  ClientAreaRenderer own_size({410, 202, kFace, Resampling::kNearest},
                              DisplayMode::kOwnSize);
  own_size.Need(1024, 768);
  DecodedPicture part;
  // The part is 416 x 202, wider than the 410 x 202 asked for, and it must still be cut off at the
  // canvas edge.
  part.image = MakeFilledImage(416, 202, {});
  for (int y = 0; y < 202; ++y) {
    // Each row of the part is the start of the same row of the big picture, so the part is the big
    // picture's top-left corner.
    std::copy_n(big.image.row(y), part.image.stride(), part.image.row(y));
  }
  ASSERT_TRUE(SendRows(part, own_size));
  EXPECT_EQ(own_size.Finish(), Render(&big, DisplayMode::kOwnSize));

  // 1024 x 768 is drawn 269 x 202 at (70, 0) when scaled, also from a
  // picture shrunk to 512 x 384 beforehand.
  ClientAreaRenderer scaled({410, 202, kFace, Resampling::kNearest},
                            DisplayMode::kScaledToFit);
  // Fit asks for 538 x 404 here, but a 512 x 384 picture arrives. The drawn size stays 269 x 202,
  // centred at (410 - 269) / 2 = 70.
  scaled.Need(1024, 768);
  DecodedPicture half;
  half.image = MakeFilledImage(512, 384, {});
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 512; ++x)
      half.image.set(x, y, big.image.at(2 * x, 2 * y));
  }
  ASSERT_TRUE(SendRows(half, scaled));
  const RgbImage shown = scaled.Finish();
  EXPECT_EQ(shown.at(69, 0), kFace);
  EXPECT_EQ(shown.at(70, 0), (Rgb{0, 0, 7}));
  // Column 338 is the last of the 269 columns drawn from 70. Under nearest sampling it shows the
  // half picture's last pixel, which was taken from the big picture's (1022, 766).
  EXPECT_EQ(shown.at(338, 201), (Rgb{static_cast<uint8_t>(1022 % 256),
                                     static_cast<uint8_t>(766 % 256), 7}));
  EXPECT_EQ(shown.at(339, 201), kFace);
}

}  // namespace
}  // namespace pelorine
