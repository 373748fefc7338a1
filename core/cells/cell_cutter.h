#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cells/cell_encoder.h"
#include "cells/cell_layout.h"
#include "codecs/picture_file_encoding.h"
#include "codecs/picture_row_sink.h"
#include "image/rgb_image.h"
#include "tiles/tile_grid.h"

namespace pelorine {

struct CellCutSettings {
  CellRequest request;
  // A frame this wide surrounds every cell: the file is the cell plus twice
  // the frame on each side.
  int frame_width = 0;
  Rgb frame;
  // What transparent pixels show in files that cannot keep them.
  Rgb background;
  PictureFileEncoding encoding;
};

// A cell's place in the grid, counted from 0, and its file; no bytes when it
// could not be encoded.
using CellFileTaker =
    std::function<void(const TileSlot& slot, std::vector<uint8_t> file)>;

// Cuts a picture into full-size cells while its rows arrive: each row goes
// straight to the encoders of the band of cells it crosses, and a band's
// files are handed on as soon as its last row has come, so that no more than
// one band of cells is ever held (and for JPEG, not even that). Rows between
// and around the cells are dropped as they come.
class CellCutter : public PictureRowSink {
 public:
  // The profile is written into every file that can hold it; it must
  // outlive the cutter.
  CellCutter(const CellCutSettings& settings, Bytes icc_profile,
             CellFileTaker take);

  PictureNeed Need(int width, int height) override;
  bool Start(int width, int height, bool with_alpha) override;
  void TakeRow(const uint8_t* rgb, const uint8_t* alpha) override;

  // Why the picture gives no cell ("a picture of 20 x 20 is too small for
  // 64 x 64 cells"), once Start has refused it.
  const std::optional<std::string>& refusal() const { return refusal_; }
  // The cells, once the picture has started.
  const CellLayout& layout() const { return layout_; }

 private:
  bool LayOut(int width, int height);
  void StartBand();
  void SendFrameRows();
  void FinishBand(int band);

  CellCutSettings settings_;
  Bytes icc_profile_;
  CellFileTaker take_;
  std::optional<std::string> refusal_;
  bool laid_out_ = false;
  CellLayout layout_;
  int picture_width_ = 0;
  bool composite_ = false;  // alpha laid over the background
  bool cells_with_alpha_ = false;
  int rows_taken_ = 0;
  std::vector<std::unique_ptr<CellEncoder>> band_;
  // One framed cell row, and its alpha when the cells keep it.
  std::vector<uint8_t> row_rgb_;
  std::vector<uint8_t> row_alpha_;
  std::vector<uint8_t> composited_;
};

}  // namespace pelorine
