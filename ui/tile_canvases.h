#pragma once

#include <array>

#include "tile_canvas.h"
#include "tiles/tile_grid.h"

namespace pelorine {

// The window's tile canvases in slot order.
using TileCanvases = std::array<TileCanvas*, kWindowTileCount>;

}  // namespace pelorine
