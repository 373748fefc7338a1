/*
 * Moves pictures between whole and row-by-row form: SendRows and SendInterleavedRows feed a
 * PictureRowSink, and PictureCollector rebuilds a DecodedPicture so CollectRows can turn any row
 * decoder into a whole-picture one. A Start returning false ends a send with out of memory.
 */
#include "codecs/picture_row_sink.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace pelorine {

DecodeStatus SendRows(const DecodedPicture& picture, PictureRowSink& sink) {
  if (!sink.Start(picture.width(), picture.height(), !picture.opaque())) {
    return OutOfMemory();
  }
  const size_t width = static_cast<size_t>(picture.width());
  for (int y = 0; y < picture.height(); ++y) {
    // The alpha plane packs rows width bytes apart, so row y begins at width * y.
    sink.TakeRow(picture.image.row(y),
                 picture.opaque() ? nullptr : picture.alpha.data() + width * y);
  }
  return {};
}

DecodeStatus SendInterleavedRows(const uint8_t* pixels, size_t stride,
                                 int width, int height, bool with_alpha,
                                 PictureRowSink& sink) {
  if (!sink.Start(width, height, with_alpha)) return OutOfMemory();
  const size_t channels = with_alpha ? 4 : 3;
  const size_t columns = static_cast<size_t>(width);
  // These buffers are reused for every row; rows are reached by stride, which may exceed width
  // times channels.
  std::vector<uint8_t> rgb(columns * 3);
  std::vector<uint8_t> alpha(with_alpha ? columns : 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* pixel = pixels + stride * static_cast<size_t>(y);
    for (size_t x = 0; x < columns; ++x, pixel += channels) {
      std::copy_n(pixel, 3, rgb.data() + x * 3);
      if (with_alpha) alpha[x] = pixel[3];
    }
    sink.TakeRow(rgb.data(), with_alpha ? alpha.data() : nullptr);
  }
  return {};
}

bool PictureCollector::Start(int width, int height, bool with_alpha) {
  Decoded<DecodedPicture> picture =
      AllocatePicture(width, height, with_alpha, limits_);
  rows_taken_ = 0;
  if (!picture) return false;
  picture_ = std::move(*picture);
  return true;
}

void PictureCollector::TakeRow(const uint8_t* rgb, const uint8_t* alpha) {
  // Rows beyond the allocated height are ignored.
  if (rows_taken_ >= picture_.height()) return;
  RgbImage& image = picture_.image;
  std::memcpy(image.row(rows_taken_), rgb, image.stride());
  // Alpha given for an opaque picture is dropped.
  if (alpha != nullptr && !picture_.opaque()) {
    std::memcpy(
        picture_.alpha.data() + static_cast<size_t>(image.width) * rows_taken_,
        alpha, static_cast<size_t>(image.width));
  }
  ++rows_taken_;
}

// Moves the picture out; CollectRows calls this only after the decode reports success.
DecodedPicture PictureCollector::Take() { return std::move(picture_); }

Decoded<DecodedPicture> CollectRows(RowDecoder decode_rows, Bytes bytes,
                                    const DecodeLimits& limits) {
  PictureCollector collector(limits);
  if (const DecodeStatus status = decode_rows(bytes, limits, collector);
      !status) {
    return status.failure();
  }
  return collector.Take();
}

}  // namespace pelorine
