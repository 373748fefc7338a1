/*
 * Tests CutTileSet, which turns a rendered client area into one tile per grid region, in reading
 * order. Slot row * columns + column covers the region whose top-left is (column * pitch, row *
 * pitch). Each tile is a square of tile_size filled with the frame colour, with the region's
 * shown_size square copied inside it at an inset of frame_width. Regions wholly outside the
 * rendering get the background colour instead of copied pixels.
 */
#include "tiles/tile_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelorine {
namespace {

// Every pixel in a colour of its own.
RgbImage DistinctPixels(int width, int height) {
  // Red is x's low byte, green is y and blue is x's high byte. Colours repeat only once y passes
  // 255.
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

// A tile of the grid: the frame around `inside` at each shown pixel.
template <typename Inside>
RgbImage ExpectedTile(Rgb frame, Inside inside,
                      const TileGrid& grid = kWindowTileGrid) {
  // The frame colour fills the whole tile first. The inner square then overwrites all but a border
  // frame_width wide.
  RgbImage tile = MakeFilledImage(grid.tile_size, grid.tile_size, frame);
  const int inset = grid.frame_width;
  for (int y = 0; y < grid.shown_size(); ++y) {
    for (int x = 0; x < grid.shown_size(); ++x) {
      // Inside coordinates run from 0 and are shifted by the inset on both axes.
      tile.set(x + inset, y + inset, inside(x, y));
    }
  }
  return tile;
}

constexpr Rgb kFrame{1, 2, 3};
constexpr Rgb kBackground{4, 5, 6};

// The top-left corner, in client-area pixels, of the part a tile shows.
struct Region {
  int left;
  int top;
};

TEST(CutTileSet, FramesTheTopLeftOfEachRegionInReadingOrder) {
  const struct {
    std::string name;
    TileGrid grid;
    // Listed row by row. In the window's grid the corners step by 104 over four columns and two
    // rows.
    std::vector<Region> regions;
  } kCases[] = {
      {"the window's grid",
       kWindowTileGrid,
       {{0, 0},
        {104, 0},
        {208, 0},
        {312, 0},
        {0, 104},
        {104, 104},
        {208, 104},
        {312, 104}}},
      {"three columns, two rows, a wide frame",
       {.columns = 3, .rows = 2, .tile_size = 10, .pitch = 9, .frame_width = 2},
       {{0, 0}, {9, 0}, {18, 0}, {0, 9}, {9, 9}, {18, 9}}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const TileGrid& grid = test_case.grid;
    const RgbImage client_area =
        DistinctPixels(grid.client_area_width(), grid.client_area_height());
    const TileSet tiles = CutTileSet(client_area, grid, kFrame, kBackground);
    ASSERT_EQ(tiles.size(), test_case.regions.size());
    for (size_t slot = 0; slot < tiles.size(); ++slot) {
      SCOPED_TRACE(slot);
      // Slot 5 of the three-column grid is row 1, column 2, so its corner is (2 * 9, 1 * 9) = (18,
      // 9).
      const auto [left, top] = test_case.regions[slot];
      EXPECT_TRUE(tiles[slot] == ExpectedTile(
                                     kFrame,
                                     [&](int x, int y) {
                                       return client_area.at(left + x, top + y);
                                     },
                                     grid));
    }
  }
}

TEST(CutTileSet, RegionsWhollyOutsideTheRenderingLeaveTheBackground) {
  // An empty rendering: only the region at (0, 0) touches its edge.
  const TileSet tiles = CutTileSet({}, kWindowTileGrid, kFrame, kBackground);
  // The first region starts on the empty rendering's edge, so it is copied,
  // and what lies outside a rendering reads as black.
  EXPECT_TRUE(tiles[0] == ExpectedTile(kFrame, [](int, int) { return Rgb{}; }));
  for (size_t slot = 1; slot < tiles.size(); ++slot) {
    SCOPED_TRACE(slot);
    // Every region after the first starts past the empty rendering, so it is framed background.
    EXPECT_TRUE(tiles[slot] ==
                ExpectedTile(kFrame, [](int, int) { return kBackground; }));
  }
}

}  // namespace
}  // namespace pelorine
