#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/picture_file_encoding.h"
#include "image/bytes.h"

namespace pelorine {

// Makes one cell's file from its rows, top row first.
class CellEncoder {
 public:
  virtual ~CellEncoder() = default;
  // `rgb` holds the cell's width pixels; `alpha` their coverage, or null
  // for a cell without alpha.
  virtual void TakeRow(const uint8_t* rgb, const uint8_t* alpha) = 0;
  // The file once every row has come; no bytes when it could not be made.
  virtual std::vector<uint8_t> Finish() = 0;
};

// An encoder for a width x height cell, with alpha when `with_alpha` (only
// for kinds that keep it). JPEG files are compressed as the rows come; the
// other kinds hold the cell's pixels until its last row.
std::unique_ptr<CellEncoder> StartCellEncoder(
    const PictureFileEncoding& encoding, int width, int height, bool with_alpha,
    Bytes icc_profile);

}  // namespace pelorine
