#include "tiles/tile_set.h"

#include <gtest/gtest.h>

namespace pelorine {
namespace {

// Every pixel in a colour of its own.
RgbImage DistinctPixels(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.set(x, y,
                {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                 static_cast<uint8_t>(x >> 8)});
    }
  }
  return image;
}

// A 100 x 100 tile: the frame line around `inside` at each client pixel.
template <typename Inside>
RgbImage ExpectedTile(Rgb frame, Inside inside) {
  RgbImage tile = MakeFilledImage(100, 100, frame);
  for (int y = 0; y < 98; ++y) {
    for (int x = 0; x < 98; ++x) tile.set(x + 1, y + 1, inside(x, y));
  }
  return tile;
}

constexpr Rgb kFrame{1, 2, 3};
constexpr Rgb kBackground{4, 5, 6};

TEST(CutTileSet, FramesTheTopLeft98x98OfEachRegionInReadingOrder) {
  const RgbImage client_area = DistinctPixels(410, 202);
  const struct {
    int left;
    int top;
  } regions[] = {{0, 0},   {104, 0},   {208, 0},   {312, 0},
                 {0, 104}, {104, 104}, {208, 104}, {312, 104}};
  const TileSet tiles = CutTileSet(client_area, kFrame, kBackground);
  for (size_t slot = 0; slot < tiles.size(); ++slot) {
    SCOPED_TRACE(slot);
    const auto [left, top] = regions[slot];
    EXPECT_TRUE(tiles[slot] == ExpectedTile(kFrame, [&](int x, int y) {
                  return client_area.at(left + x, top + y);
                }));
  }
}

TEST(CutTileSet, RegionsWhollyOutsideTheRenderingLeaveTheBackground) {
  const TileSet tiles = CutTileSet({}, kFrame, kBackground);
  // The first region starts on the empty rendering's edge, so it is copied,
  // and what lies outside a rendering reads as black.
  EXPECT_TRUE(tiles[0] == ExpectedTile(kFrame, [](int, int) { return Rgb{}; }));
  for (size_t slot = 1; slot < tiles.size(); ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(tiles[slot] ==
                ExpectedTile(kFrame, [](int, int) { return kBackground; }));
  }
}

}  // namespace
}  // namespace pelorine
