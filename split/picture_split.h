#pragma once

#include <string>
#include <vector>

#include "batch_inputs.h"
#include "image/rgb_image.h"
#include "output_plan.h"
#include "render/display_mode.h"
#include "tiles/tile_files.h"
#include "tiles/tile_grid.h"

namespace pelorine {

struct SplitSettings {
  DisplayMode mode = DisplayMode::kOwnSize;
  TileGrid grid = kWindowTileGrid;
  Rgb frame;
  Rgb background;
  TileFileFormat format = BitmapTileFiles();
};

// Renders the picture as the window's source canvas shows it in a client
// area the grid spans, cuts its framed tiles and writes them into the output
// folder `output` (or the picture's folder inside it). Gives what went
// wrong, one reason per line
// ("cannot write 3.jpg: Permission denied"), none when every tile was
// written. A picture that cannot be read or decoded writes nothing, not even
// its folder; a tile that cannot be written, or would replace one of the
// batch's `inputs`, does not keep the others back. Memory that cannot be had
// throws std::bad_alloc.
std::vector<std::string> SplitPicture(const PlannedPicture& picture,
                                      const std::string& output,
                                      const BatchInputs& inputs,
                                      const SplitSettings& settings);

}  // namespace pelorine
