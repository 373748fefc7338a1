#pragma once

#include <string>
#include <utility>
#include <vector>

#include "errors/result.h"
#include "output_plan.h"
#include "picture_split.h"
#include "tiles/tile_grid.h"

namespace pelorine {

// The name, below the picture's location, of the file its tile or cell at
// `slot` goes to, in a grid `columns` wide.
std::string PlannedFileName(const PlannedPicture& picture,
                            const SplitSettings& settings, const TileSlot& slot,
                            int columns);

// The names of every file the picture's split writes, in reading order. The
// count of cells of a given size depends on the picture's size, which is
// then read from the file; says why when it cannot be.
Result<std::vector<std::string>, std::string> PlanFileNames(
    const PlannedPicture& picture, const SplitSettings& settings);

// Every file of a batch: each picture's paths (the output folder, its
// folder and the file names), or why they cannot be known, and the files two
// pictures, or one picture twice, would write (each path once).
struct BatchFiles {
  std::vector<Result<std::vector<std::string>, std::string>> paths;
  struct Clash {
    std::string path;
    std::string picture;  // the later one
    std::string earlier_picture;
  };
  std::vector<Clash> clashes;
};
BatchFiles PlanBatchFiles(const OutputPlan& plan,
                          const SplitSettings& settings);

}  // namespace pelorine
