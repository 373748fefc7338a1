#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelorine {

// The outer width and height of a tile, frame included, and of the region of
// the source's client area it is cut from.
inline constexpr int kTileSize = 100;
// A tile plus a 4-pixel gutter: the distance between neighbouring regions.
inline constexpr int kTilePitch = 104;
// What a tile shows inside its one-pixel frame line.
inline constexpr int kTileClientSize = kTileSize - 2;
inline constexpr int kTileColumns = 4;
inline constexpr int kTileRows = 2;
inline constexpr size_t kTileCount = kTileColumns * kTileRows;

struct TileSlot {
  int column;
  int row;
  constexpr int region_x() const { return kTilePitch * column; }
  constexpr int region_y() const { return kTilePitch * row; }
  // 1 to 8 in reading order; it names the tile's file.
  constexpr int number() const { return kTileColumns * row + column + 1; }
};

// Reading order: top row left to right, then bottom row left to right. Tiles
// are cut and saved in this order.
inline constexpr std::array<TileSlot, kTileCount> kTileSlots = [] {
  std::array<TileSlot, kTileCount> order{};
  for (int row = 0; row < kTileRows; ++row) {
    for (int column = 0; column < kTileColumns; ++column) {
      order[static_cast<size_t>(kTileColumns * row + column)] = {column, row};
    }
  }
  return order;
}();

// The slot's number followed by the extension: "3.jpg" for the third slot
// and ".jpg".
inline std::string TileFileName(const TileSlot& slot,
                                std::string_view extension) {
  return std::to_string(slot.number()).append(extension);
}

}  // namespace pelorine
