#pragma once

#include <array>

#include "tiles/tile_grid.h"

namespace pelorine {

// The tile canvases' names, by slot. The bottom row's canvases are numbered
// from the right.
inline constexpr std::array<const char*, kWindowTileCount> kTileCanvasNames = {
    "画板2", "画板3", "画板4", "画板5", "画板9", "画板8", "画板7", "画板6",
};

}  // namespace pelorine
