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

// What became of one picture: what went wrong, one reason per line
// ("cannot write 3.jpg: Permission denied"), none when every tile was
// written; and the damage its tiles show when the picture decoded only as
// far as it goes ("JPEG data cut short"), empty when none.
struct PictureSplit {
  std::vector<std::string> problems = {};
  std::string damage = {};
};

// Renders the picture as the window's source canvas shows it in a client
// area the grid spans, cuts its framed tiles and writes them into the output
// folder `output` (or the picture's folder inside it). A picture that cannot
// be read or decoded writes nothing, not even its folder; a tile that cannot
// be written, or would replace one of the batch's `inputs`, does not keep the
// others back. Memory that cannot be had throws std::bad_alloc.
PictureSplit SplitPicture(const PlannedPicture& picture,
                          const std::string& output, const BatchInputs& inputs,
                          const SplitSettings& settings);

}  // namespace pelorine
