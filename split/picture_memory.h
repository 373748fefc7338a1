#pragma once

#include <cstdint>

#include "cells/cell_cutter.h"
#include "image/bytes.h"
#include "image/orientation.h"
#include "render/client_area_rendering.h"
#include "tiles/tile_grid.h"

namespace pelorine {

// The most memory splitting one picture holds, reckoned from its file before
// it is decoded: the file's bytes, what its decoder holds for the sink (see
// DecodeMemory), the picture whole twice over when it is turned first, what
// the sink keeps, and an allowance for the rest of the work. A file whose
// header gives no picture costs its bytes and the allowance.

// Into tiles of the client area `renderer` draws.
uint64_t TilesMemory(Bytes file, Orientation orientation,
                     ClientAreaRenderer& renderer, const TileGrid& grid);

// Into cells, one band of them held at a time.
uint64_t CellsMemory(Bytes file, Orientation orientation,
                     const CellCutSettings& settings);

}  // namespace pelorine
