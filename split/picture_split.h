#pragma once

#include <string>
#include <vector>

#include "batch_inputs.h"
#include "cells/cell_cutter.h"
#include "image/rgb_image.h"
#include "memory_budget.h"
#include "name_template.h"
#include "output_plan.h"
#include "render/display_mode.h"
#include "tiles/tile_files.h"
#include "tiles/tile_grid.h"

namespace pelorine {

struct SplitSettings {
  // Full-size cells of the picture itself instead of tiles of the preview.
  bool cut_cells = false;
  // The preview: how the picture is placed in it and how it is cut.
  DisplayMode mode = DisplayMode::kOwnSize;
  TileGrid grid = kWindowTileGrid;
  Rgb frame;
  Rgb background;
  TileFileFormat format = BitmapTileFiles();
  // The cells; their colours are the ones above.
  CellCutSettings cells;
  // Whether the picture is turned as its EXIF orientation says before it is
  // cut, and whether its colour profile is left out of the files.
  bool orient = false;
  bool strip = false;
  // The files' names below each picture's folder.
  NameTemplate names;
};

// What became of one picture: what went wrong, one reason per line
// ("cannot write 3.jpg: Permission denied"), none when every file was
// written; and the damage its files show when the picture decoded only as
// far as it goes ("JPEG data cut short"), empty when none.
struct PictureSplit {
  std::vector<std::string> problems = {};
  std::string damage = {};
};

// Cuts the picture as the settings say and writes its files into the output
// folder `output` (or the picture's folder inside it): the tiles of the
// window's preview, rendered in a client area the grid spans, or the
// picture's full-size cells. A picture that cannot be read or decoded writes
// nothing, not even its folder (for cells: nothing more once its first band
// of cells is complete); a file that cannot be written, or would replace one
// of the batch's `inputs`, does not keep the others back. Before decoding,
// it reserves from `budget` what the picture needs, waiting while other
// jobs hold it; a picture that needs more than the whole budget fails at
// once. Memory that cannot be had all the same throws std::bad_alloc.
PictureSplit SplitPicture(const PlannedPicture& picture,
                          const std::string& output, const BatchInputs& inputs,
                          const SplitSettings& settings, MemoryBudget& budget);

}  // namespace pelorine
