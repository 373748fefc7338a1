/*
 * Cuts a client area into framed tiles. For each slot in reading order, a square filled with the
 * background takes the copied region and then gains the grid's frame.
 */
#include "tiles/tile_set.h"

#include "tiles/copy_canvas_region.h"
#include "tiles/framed_image.h"

namespace pelorine {

RgbImage CutTile(const RgbImage& client_area, const TileGrid& grid,
                 const TileSlot& slot, Rgb background) {
  const int side = grid.shown_size();
  // The background shows only where the copy writes nothing, which is a region lying wholly
  // outside the client area.
  RgbImage tile = MakeFilledImage(side, side, background);
  // The whole region is copied; the tile keeps the part it has room for.
  CopyCanvasRegion(client_area, grid.region_x(slot), grid.region_y(slot),
                   grid.tile_size, grid.tile_size, tile, 0, 0);
  return tile;
}

TileSet CutTileSet(const RgbImage& client_area, const TileGrid& grid, Rgb frame,
                   Rgb background) {
  TileSet tiles;
  tiles.reserve(grid.count());
  for (size_t i = 0; i < grid.count(); ++i) {
    tiles.push_back(
        FrameImage(CutTile(client_area, grid, grid.slot(i), background), frame,
                   grid.frame_width));
  }
  return tiles;
}

}  // namespace pelorine
