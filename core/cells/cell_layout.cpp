/*
 * Works out where cells lie. Cells of a given size are counted from the top-left corner. A grid
 * shares the picture among its columns and rows and centres whatever is left over.
 */
#include "cells/cell_layout.h"

#include <algorithm>
#include <cstdint>

namespace pelorine {
namespace {

// The side of each of `count` cells sharing `length` pixels with `gap`
// pixels between them; 0 or less when they do not fit.
int64_t SharedSide(int length, int count, int gap) {
  // Works in 64 bits so that count times gap cannot overflow. Example: 1000 pixels, 3 cells, gap
  // 10 give (1000 - 20) / 3 = 326.
  return (int64_t{length} - int64_t{count - 1} * gap) / count;
}

// How many cells of `side` pixels, `gap` apart, fit in `length`.
int WholeCells(int length, int side, int gap) {
  // One extra gap is added because n cells have only n - 1 gaps between them. Example: (1000 + 10)
  // / (326 + 10) = 3 cells.
  return static_cast<int>((int64_t{length} + gap) / (int64_t{side} + gap));
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

Result<CellLayout, std::string> LayOutCells(int width, int height,
                                            const CellRequest& request) {
  CellLayout layout;
  layout.gap = request.gap;
  // Fixed-size cells start at the corner, so left and top stay 0.
  if (request.kind == CellRequest::Kind::kCellSize) {
    layout.cell_width = request.cell_width;
    layout.cell_height = request.cell_height;
    layout.columns = WholeCells(width, request.cell_width, request.gap);
    layout.rows = WholeCells(height, request.cell_height, request.gap);
    if (layout.columns < 1 || layout.rows < 1) {
      return "a picture of " + SizeText(width, height) +
             " holds no whole cell of " +
             SizeText(request.cell_width, request.cell_height);
    }
    return layout;
  }
  layout.columns = request.columns;
  layout.rows = request.rows;
  int64_t cell_width = SharedSide(width, request.columns, request.gap);
  int64_t cell_height = SharedSide(height, request.rows, request.gap);
  // For square cells, both sides take the smaller share.
  if (request.square)
    cell_width = cell_height = std::min(cell_width, cell_height);
  if (cell_width < 1 || cell_height < 1) {
    return "a picture of " + SizeText(width, height) + " is too small for " +
           SizeText(request.columns, request.rows) + " cells";
  }
  layout.cell_width = static_cast<int>(cell_width);
  layout.cell_height = static_cast<int>(cell_height);
  // Example: 1000 - (326 * 3 + 2 * 10) = 2 spare columns give left = 1. With 3 spare, left = 1 and
  // the other 2 lie on the right.
  const int64_t spare_width =
      width - (cell_width * request.columns +
               int64_t{request.columns - 1} * request.gap);
  const int64_t spare_height =
      height -
      (cell_height * request.rows + int64_t{request.rows - 1} * request.gap);
  layout.left = static_cast<int>(spare_width / 2);
  layout.top = static_cast<int>(spare_height / 2);
  return layout;
}

}  // namespace pelorine
