#pragma once

#include <vector>

#include "image/rgb_image.h"
#include "tiles/tile_grid.h"

namespace pelorine {

// A grid's framed tiles, tile_size square, in reading order.
using TileSet = std::vector<RgbImage>;

// What a tile shows inside its frame after a cut: the top-left shown_size()
// square of the slot's region of `client_area`, copied onto the background
// by the rules of CopyCanvasRegion (so a region wholly outside the client
// area leaves the background alone).
RgbImage CutTile(const RgbImage& client_area, const TileGrid& grid,
                 const TileSlot& slot, Rgb background);

// Every slot's tile of a rendering of the source's client area, inside its
// frame: for the window's grid, the eight images the window's tile canvases
// show, and save, after a cut. A tile is an empty image when its memory
// cannot be had.
TileSet CutTileSet(const RgbImage& client_area, const TileGrid& grid, Rgb frame,
                   Rgb background);

}  // namespace pelorine
