/*
 * Cuts a streamed picture into framed cells. LayOut works out the cell layout once and keeps it,
 * and both Need and Start call it. For each band of cells, StartBand opens one encoder per column
 * and sends the top frame rows. TakeRow then copies each cell's slice of a picture row into a
 * framed row buffer. FinishBand sends the bottom frame rows and hands every file to the taker.
 * Start must run before TakeRow, because it sizes the row buffers and resets the row counter.
 */
#include "cells/cell_cutter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "image/composite_row.h"

namespace pelorine {

CellCutter::CellCutter(const CellCutSettings& settings, Bytes icc_profile,
                       CellFileTaker take)
    : settings_(settings), icc_profile_(icc_profile), take_(std::move(take)) {}

bool CellCutter::LayOut(int width, int height) {
  // Once laid out, later calls return true and ignore the sizes they are given.
  if (laid_out_) return true;
  Result<CellLayout, std::string> layout =
      LayOutCells(width, height, settings_.request);
  if (!layout) {
    refusal_ = layout.failure();
    return false;
  }
  layout_ = *layout;
  // The frame lies on both sides, so a 100-pixel cell with a 4-pixel frame is stored 108 pixels
  // wide.
  const int framed_width = layout_.cell_width + 2 * settings_.frame_width;
  const int framed_height = layout_.cell_height + 2 * settings_.frame_width;
  if (!FitsLimits(framed_width, framed_height)) {
    refusal_ = "framed cells of " + std::to_string(framed_width) + " x " +
               std::to_string(framed_height) + " are beyond the limits";
    return false;
  }
  laid_out_ = true;
  return true;
}

PictureNeed CellCutter::Need(int width, int height) {
  // A refused picture gets a default PictureNeed; the reason stays in refusal_.
  if (!LayOut(width, height)) return {};
  // The columns right of the last cell and the rows below it are never
  // needed.
  return {PictureNeed::Kind::kTopLeft,
          layout_.x(layout_.columns - 1) + layout_.cell_width,
          layout_.y(layout_.rows - 1) + layout_.cell_height};
}

bool CellCutter::Start(int width, int height, bool with_alpha) {
  rows_taken_ = 0;
  band_.clear();
  if (!LayOut(width, height)) return false;
  picture_width_ = width;
  // Alpha reaches the files only when the encoding keeps it; otherwise it is laid over the
  // background.
  cells_with_alpha_ = with_alpha && settings_.encoding.keeps_alpha();
  composite_ = with_alpha && !cells_with_alpha_;
  const size_t framed_width =
      static_cast<size_t>(layout_.cell_width) + 2 * settings_.frame_width;
  try {
    row_rgb_.resize(framed_width * 3);
    // The alpha row starts opaque, and its frame columns are never overwritten, so the frame stays
    // opaque.
    row_alpha_.assign(cells_with_alpha_ ? framed_width : 0, kOpaque);
    // Sized to the whole picture width, because CompositeRow works on the full incoming row before
    // the cells are sliced out.
    composited_.resize(composite_ ? static_cast<size_t>(width) * 3 : 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Frame rows above and below a cell, whole, in the frame colour.
void CellCutter::SendFrameRows() {
  const Rgb frame = settings_.frame;
  // Fills the whole framed row, side columns included; later cell rows only overwrite the middle,
  // so their sides keep the frame colour.
  for (size_t i = 0; i < row_rgb_.size(); i += 3) {
    row_rgb_[i] = frame.red;
    row_rgb_[i + 1] = frame.green;
    row_rgb_[i + 2] = frame.blue;
  }
  std::fill(row_alpha_.begin(), row_alpha_.end(), kOpaque);
  // Each encoder of the band gets frame_width identical rows, and none when the frame width is 0.
  for (int i = 0; i < settings_.frame_width; ++i) {
    for (auto& encoder : band_) {
      encoder->TakeRow(row_rgb_.data(),
                       cells_with_alpha_ ? row_alpha_.data() : nullptr);
    }
  }
}

void CellCutter::StartBand() {
  const int frame = settings_.frame_width;
  band_.clear();
  for (int column = 0; column < layout_.columns; ++column) {
    band_.push_back(StartCellEncoder(
        settings_.encoding, layout_.cell_width + 2 * frame,
        layout_.cell_height + 2 * frame, cells_with_alpha_, icc_profile_));
  }
  SendFrameRows();
}

void CellCutter::FinishBand(int band) {
  SendFrameRows();
  for (int column = 0; column < layout_.columns; ++column) {
    // Each encoder is released as soon as its file is taken, and the taker gets the slot {column,
    // band}.
    std::vector<uint8_t> file = band_[column]->Finish();
    band_[column].reset();
    take_({column, band}, std::move(file));
  }
  band_.clear();
}

void CellCutter::TakeRow(const uint8_t* rgb, const uint8_t* alpha) {
  // The counter advances for every row, dropped ones too, so y is always the picture row.
  const int y = rows_taken_++;
  if (!laid_out_ || y < layout_.top) return;
  const int pitch = layout_.cell_height + layout_.gap;
  // Example: top 5, cell_height 100, gap 10 gives a pitch of 110. Row 120 is band 1, row 5 of its
  // cell. Row 220 gives 215 % 110 = 105, which falls in the gap and is dropped.
  const int band = (y - layout_.top) / pitch;
  const int row_in_cell = (y - layout_.top) % pitch;
  if (band >= layout_.rows || row_in_cell >= layout_.cell_height) return;
  if (row_in_cell == 0) StartBand();
  // Compositing needs the row's alpha; a row that comes without it is used as it is.
  if (composite_ && alpha != nullptr) {
    CompositeRow(rgb, alpha, picture_width_, settings_.background,
                 composited_.data());
    rgb = composited_.data();
  }
  const int frame = settings_.frame_width;
  const size_t cell_bytes = static_cast<size_t>(layout_.cell_width) * 3;
  // The frame's side columns stay as SendFrameRows left them.
  for (int column = 0; column < layout_.columns; ++column) {
    const size_t x = static_cast<size_t>(layout_.x(column));
    // The cell's pixels go after the frame's left columns, 3 * frame bytes into the buffer.
    std::memcpy(row_rgb_.data() + 3 * frame, rgb + 3 * x, cell_bytes);
    if (cells_with_alpha_ && alpha != nullptr) {
      std::memcpy(row_alpha_.data() + frame, alpha + x, layout_.cell_width);
    }
    band_[column]->TakeRow(row_rgb_.data(),
                           cells_with_alpha_ ? row_alpha_.data() : nullptr);
  }
  // The band's last row closes it, so the next band's row 0 opens fresh encoders.
  if (row_in_cell == layout_.cell_height - 1) FinishBand(band);
}

}  // namespace pelorine
