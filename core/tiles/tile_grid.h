#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorine {

// A tile's place in the grid, counted from 0.
struct TileSlot {
  int column;
  int row;
  friend bool operator==(const TileSlot&, const TileSlot&) = default;
};

// How a client area is cut into tiles: `columns` x `rows` square tiles of
// `tile_size` pixels, frame included, whose regions lie `pitch` pixels
// apart. A tile shows the top-left `shown_size()` square of its region
// inside a frame `frame_width` pixels wide.
struct TileGrid {
  int columns;
  int rows;
  int tile_size;
  int pitch;
  int frame_width;

  constexpr int shown_size() const { return tile_size - 2 * frame_width; }
  constexpr size_t count() const { return static_cast<size_t>(columns) * rows; }
  // The client area the tiles span edge to edge: the shown parts and the
  // gutters between them.
  constexpr int client_area_width() const {
    return pitch * (columns - 1) + shown_size();
  }
  constexpr int client_area_height() const {
    return pitch * (rows - 1) + shown_size();
  }

  // Reading order: the top row left to right, then the next row down. Tiles
  // are cut and saved in this order.
  constexpr TileSlot slot(size_t index) const {
    return {static_cast<int>(index % columns),
            static_cast<int>(index / columns)};
  }
  constexpr int region_x(const TileSlot& slot) const {
    return pitch * slot.column;
  }
  constexpr int region_y(const TileSlot& slot) const {
    return pitch * slot.row;
  }
  // 1 for the first tile in reading order; it names the tile's file.
  constexpr int number(const TileSlot& slot) const {
    return columns * slot.row + slot.column + 1;
  }

  friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

// The window's grid: four columns and two rows of 100-pixel tiles with a
// one-pixel frame, their regions 104 pixels apart in a 410 x 202 client
// area.
inline constexpr TileGrid kWindowTileGrid{
    .columns = 4, .rows = 2, .tile_size = 100, .pitch = 104, .frame_width = 1};
inline constexpr size_t kWindowTileCount = 8;
static_assert(kWindowTileGrid.count() == kWindowTileCount);
static_assert(kWindowTileGrid.client_area_width() == 410 &&
              kWindowTileGrid.client_area_height() == 202);

// The tile's number followed by the extension: "3.jpg" for the third tile
// and ".jpg".
inline std::string TileFileName(const TileGrid& grid, const TileSlot& slot,
                                std::string_view extension) {
  return std::to_string(grid.number(slot)).append(extension);
}

}  // namespace pelorine
