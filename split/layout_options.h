#pragma once

#include <optional>
#include <string>

#include "picture_split.h"

namespace pelorine {

// The layout options as the command line gives them, unset when not given.
struct LayoutOptions {
  bool cells = false;
  std::optional<std::string> grid;       // "CxR"
  std::optional<std::string> cell_size;  // "WxH", cells only
  std::optional<int> tile_size;          // preview only
  std::optional<int> gap;
  std::optional<int> frame;
  bool square = false;  // cells with a grid only
};

// Sets the preview's grid, or the cells' request and frame, from the
// options and their defaults; says why when they cannot be carried out
// ("--frame 50 leaves nothing of a 100-pixel tile").
std::optional<std::string> ApplyLayoutOptions(const LayoutOptions& options,
                                              SplitSettings& settings);

}  // namespace pelorine
