/*
 * Turns the command line's layout options into either the preview's tile grid or the cells'
 * request, filling defaults for whatever was not given. ApplyLayoutOptions records which mode was
 * asked for and hands the options to one of two helpers. Each helper refuses options that belong
 * only to the other mode, checks the grid text, and returns a message when the options cannot be
 * carried out. The preview's defaults come from kWindowTileGrid. The cells' gap and frame default
 * to zero. Both modes share the "4x2" default grid and the 64 cap on columns and rows.
 */
#include "layout_options.h"

#include <cstdint>

#include "dimensions.h"
#include "image/picture_limits.h"

namespace pelorine {
namespace {

// Caps columns and rows alike, as BadGrid's message says.
constexpr int kLargestGrid = 64;
constexpr char kDefaultGrid[] = "4x2";

// Nothing when the text does not parse or either side is above the cap: "65x2" is refused, "64x64"
// is kept.
std::optional<Dimensions> GridOf(const std::string& text) {
  const std::optional<Dimensions> grid = ParseDimensions(text);
  if (!grid || grid->first > kLargestGrid || grid->second > kLargestGrid) {
    return std::nullopt;
  }
  return grid;
}

std::string BadGrid(const std::string& text) {
  return "--grid " + text + ": not COLUMNSxROWS, each 1 to 64";
}

std::optional<std::string> ApplyPreviewLayout(const LayoutOptions& options,
                                              TileGrid& grid) {
  // These mean something only when cutting cells, so they are refused rather than silently
  // ignored.
  if (options.cell_size) return "--cell-size is for --mode cells";
  if (options.square) return "--square is for --mode cells";
  const std::string grid_text = options.grid.value_or(kDefaultGrid);
  const std::optional<Dimensions> columns_rows = GridOf(grid_text);
  if (!columns_rows) return BadGrid(grid_text);
  const int tile_size = options.tile_size.value_or(kWindowTileGrid.tile_size);
  const int frame = options.frame.value_or(kWindowTileGrid.frame_width);
  // The default gap is the window grid's own spacing: its pitch less the part of a tile that
  // shows.
  const int gap = options.gap.value_or(kWindowTileGrid.pitch -
                                       kWindowTileGrid.shown_size());
  // The sum is taken in 64 bits so that twice a large frame cannot overflow an int. At least one
  // pixel must be left inside the frame: a tile of 100 with a frame of 50 leaves 0 and is refused.
  if (int64_t{tile_size} - 2 * int64_t{frame} < 1) {
    return "--frame " + std::to_string(frame) + " leaves nothing of a " +
           std::to_string(tile_size) + "-pixel tile";
  }
  // The step from one tile to the next is the tile's inner part plus the gap: tile 100, frame 10
  // and gap 4 give a pitch of 84.
  grid = {.columns = columns_rows->first,
          .rows = columns_rows->second,
          .tile_size = tile_size,
          .pitch = tile_size - 2 * frame + gap,
          .frame_width = frame};
  // Every column but the last adds a full pitch, and the last adds only its shown part: 4 columns
  // at pitch 84 give 252 plus one shown tile. This is done in 64 bits, as 63 pitches can pass an
  // int.
  const int64_t width =
      int64_t{grid.pitch} * (grid.columns - 1) + grid.shown_size();
  const int64_t height =
      int64_t{grid.pitch} * (grid.rows - 1) + grid.shown_size();
  if (!FitsLimits(width, height)) {
    return "a preview of " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels is beyond the limits";
  }
  return std::nullopt;
}

std::optional<std::string> ApplyCellLayout(const LayoutOptions& options,
                                           CellCutSettings& cells) {
  if (options.tile_size) return "--tile-size is for --mode own and fit";
  CellRequest& request = cells.request;
  // Unlike the preview, cells have no gap or frame unless one is asked for.
  request.gap = options.gap.value_or(0);
  request.square = options.square;
  cells.frame_width = options.frame.value_or(0);
  if (options.cell_size) {
    // A grid and a cell size are two ways of asking for the same layout, so giving both is refused
    // rather than letting one win.
    if (options.grid) return "--grid and --cell-size cannot go together";
    if (options.square) return "--square is for --grid";
    // A cell size is checked only by its parsing, not against the 64 cap on grids.
    const std::optional<Dimensions> size = ParseDimensions(*options.cell_size);
    if (!size) {
      return "--cell-size " + *options.cell_size +
             ": not WIDTHxHEIGHT, each 1 to 65535";
    }
    request.kind = CellRequest::Kind::kCellSize;
    request.cell_width = size->first;
    request.cell_height = size->second;
    return std::nullopt;
  }
  const std::string grid_text = options.grid.value_or(kDefaultGrid);
  const std::optional<Dimensions> columns_rows = GridOf(grid_text);
  if (!columns_rows) return BadGrid(grid_text);
  request.kind = CellRequest::Kind::kGrid;
  request.columns = columns_rows->first;
  request.rows = columns_rows->second;
  return std::nullopt;
}

}  // namespace

// Only the part of `settings` for the chosen mode is touched; the other keeps what it held.
std::optional<std::string> ApplyLayoutOptions(const LayoutOptions& options,
                                              SplitSettings& settings) {
  settings.cut_cells = options.cells;
  return options.cells ? ApplyCellLayout(options, settings.cells)
                       : ApplyPreviewLayout(options, settings.grid);
}

}  // namespace pelorine
