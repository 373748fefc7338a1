/*
 * Provides the two CellEncoder kinds. A JPEG cell hands each row straight to a JpegRowEncoder. Any
 * other encoding collects the rows in a PictureCollector and encodes the whole cell in Finish.
 */
#include "cells/cell_encoder.h"

#include "codecs/jpeg/jpeg_row_encoder.h"
#include "codecs/picture_row_sink.h"

namespace pelorine {
namespace {

class StreamedJpegCell : public CellEncoder {
 public:
  StreamedJpegCell(int width, int height, int quality, Bytes icc_profile)
      : encoder_(width, height, quality, /*progressive=*/false, icc_profile) {}
  // The alpha row is ignored, since the JPEG encoder takes RGB only.
  void TakeRow(const uint8_t* rgb, const uint8_t*) override {
    encoder_.TakeRow(rgb);
  }
  std::vector<uint8_t> Finish() override { return encoder_.Finish(); }

 private:
  JpegRowEncoder encoder_;
};

class HeldCell : public CellEncoder {
 public:
  HeldCell(const PictureFileEncoding& encoding, int width, int height,
           bool with_alpha, Bytes icc_profile)
      : encoding_(encoding),
        icc_profile_(icc_profile),
        collector_(DecodeLimits{}),
        started_(collector_.Start(width, height, with_alpha)) {}
  void TakeRow(const uint8_t* rgb, const uint8_t* alpha) override {
    // When the collector refused to start, rows are dropped and Finish returns no bytes.
    if (started_) collector_.TakeRow(rgb, alpha);
  }
  std::vector<uint8_t> Finish() override {
    if (!started_) return {};
    return EncodePictureFile(collector_.Take(), encoding_, icc_profile_);
  }

 private:
  PictureFileEncoding encoding_;
  Bytes icc_profile_;
  PictureCollector collector_;
  bool started_;
};

}  // namespace

std::unique_ptr<CellEncoder> StartCellEncoder(
    const PictureFileEncoding& encoding, int width, int height, bool with_alpha,
    Bytes icc_profile) {
  if (encoding.kind == PictureFileEncoding::Kind::kJpeg) {
    return std::make_unique<StreamedJpegCell>(width, height, encoding.quality,
                                              icc_profile);
  }
  return std::make_unique<HeldCell>(encoding, width, height,
                                    with_alpha && encoding.keeps_alpha(),
                                    icc_profile);
}

}  // namespace pelorine
