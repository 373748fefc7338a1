/*
 * CopyCanvasRegion copies a width x height region, whose top-left corner is at (x, y) in the
 * source, onto the target at a given position, and drops pixels that fall outside the target.
 * FrameImage surrounds an image with a one-pixel border of a given colour. The tests cover the
 * window tile grid's regions, the edge cases of screening out regions, clipping at the target, and
 * a frame that would exceed the largest width.
 */
#include "tiles/copy_canvas_region.h"

#include <gtest/gtest.h>

#include "tiles/framed_image.h"
#include "tiles/tile_grid.h"

namespace pelorine {
namespace {

// Each pixel holds its own coordinates cut to bytes, with blue set to 1, so no copied pixel equals
// a zero Rgb{} left unwritten.
RgbImage Coordinates(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1});
  return image;
}

TEST(CopyCanvasRegion, TileGetsTheTopLeft98x98OfItsRegion) {
  const RgbImage source = Coordinates(410, 202);
  const TileGrid& grid = kWindowTileGrid;
  for (size_t i = 0; i < grid.count(); ++i) {
    const TileSlot slot = grid.slot(i);
    SCOPED_TRACE(grid.number(slot));
    const int x = grid.region_x(slot);
    const int y = grid.region_y(slot);
    RgbImage tile = MakeFilledImage(98, 98, {});
    // The copy is clipped to the 98 x 98 tile, so only the region's top-left 98 x 98 pixels
    // arrive.
    CopyCanvasRegion(source, x, y, grid.tile_size, grid.tile_size, tile, 0, 0);
    EXPECT_EQ(tile.at(0, 0), source.at(x, y));
    EXPECT_EQ(tile.at(97, 97), source.at(x + 97, y + 97));
  }
}

TEST(CopyCanvasRegion, OnlyRegionsWhollyOutsideAreScreenedOut) {
  const RgbImage source = MakeFilledImage(10, 10, {5, 5, 5});
  const Rgb untouched{9, 9, 9};
  struct Case {
    int x, y, width, height;
    bool copies;
  } cases[] = {
      {0, 0, 0, 5, false},  {0, 0, 5, -1, false}, {-6, 0, 5, 5, false},
      {-5, 0, 5, 5, true},  {0, -6, 5, 5, false}, {10, 0, 5, 5, true},
      {11, 0, 5, 5, false}, {0, 10, 5, 5, true},  {0, 11, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    RgbImage target = MakeFilledImage(5, 5, untouched);
    CopyCanvasRegion(source, c.x, c.y, c.width, c.height, target, 0, 0);
    // A case counts as copying when any target pixel differs from the untouched fill; a zero width
    // or a negative height must change nothing.
    EXPECT_EQ(target != MakeFilledImage(5, 5, untouched), c.copies);
  }
}

TEST(CopyCanvasRegion, PixelsLandingOutsideTheDestinationAreDropped) {
  const RgbImage source = Coordinates(4, 4);
  RgbImage target = MakeFilledImage(3, 3, {});
  // Source pixel (sx, sy) lands at (sx + 1, sy - 1). Source row 0 and source column 3 fall off the
  // 3 x 3 target, and target column 0 is never written.
  CopyCanvasRegion(source, 0, 0, 4, 4, target, 1, -1);
  EXPECT_EQ(target.at(1, 0), source.at(0, 1));
  EXPECT_EQ(target.at(2, 2), source.at(1, 3));
  EXPECT_EQ(target.at(0, 0), (Rgb{}));
}

TEST(FrameImage, PutsAOnePixelFrameAroundTheClientImage) {
  const RgbImage framed = FrameImage(Coordinates(98, 98), {1, 2, 3});
  ASSERT_EQ(framed.width, 100);
  ASSERT_EQ(framed.height, 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(framed.at(i, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(framed.at(99, i), (Rgb{1, 2, 3}));
  }
  EXPECT_EQ(framed.at(1, 1), (Rgb{0, 0, 1}));
  EXPECT_EQ(framed.at(98, 98), (Rgb{97, 97, 1}));
  // An empty image gives an empty framed image.
  EXPECT_TRUE(FrameImage({}, {}).empty());
}

TEST(FrameImage, GivesNothingWhenTheFramedImageCannotBeHad) {
  // As wide as a picture may be: its frame would make it wider still.
  const RgbImage widest = MakeFilledImage(65535, 1, {1, 2, 3});
  ASSERT_FALSE(widest.empty());
  // Framing 65535 columns would need 65537, so FrameImage returns an empty image.
  EXPECT_TRUE(FrameImage(widest, {}).empty());
}

}  // namespace
}  // namespace pelorine
