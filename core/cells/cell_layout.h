#pragma once

#include <cstddef>
#include <string>

#include "errors/result.h"

namespace pelorine {

// How the user asks for cells: a grid of columns x rows that shares out the
// picture, or cells of a given size from the top-left corner.
struct CellRequest {
  enum class Kind { kGrid, kCellSize };
  Kind kind = Kind::kGrid;
  int columns = 3;  // kGrid
  int rows = 3;
  int cell_width = 0;  // kCellSize
  int cell_height = 0;
  // Picture pixels between two neighbouring cells.
  int gap = 0;
  // For a grid, the picture is first cropped, centred, to the largest area
  // whose cells come out square.
  bool square = false;
};

// Where the cells lie in the picture: `columns` x `rows` cells of
// cell_width x cell_height pixels, the first at (left, top), their
// top-left corners `cell_width + gap` and `cell_height + gap` apart.
struct CellLayout {
  int columns = 0;
  int rows = 0;
  int cell_width = 0;
  int cell_height = 0;
  int gap = 0;
  int left = 0;
  int top = 0;

  size_t count() const { return static_cast<size_t>(columns) * rows; }
  int x(int column) const { return left + column * (cell_width + gap); }
  int y(int row) const { return top + row * (cell_height + gap); }
  friend bool operator==(const CellLayout&, const CellLayout&) = default;
};

// The cells of a width x height picture. For a grid each cell is the
// picture's share rounded down, and the columns and rows left over are
// dropped half on each side, the odd one on the right or at the bottom. Says
// why when not one cell fits.
Result<CellLayout, std::string> LayOutCells(int width, int height,
                                            const CellRequest& request);

}  // namespace pelorine
