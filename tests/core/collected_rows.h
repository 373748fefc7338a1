#pragma once

#include "codecs/picture_row_sink.h"

namespace pelorine::test {

// What a row decoder gives, kept whole, for tests that look at every pixel.
template <RowDecoder decode_rows>
Decoded<DecodedPicture> Collected(Bytes bytes,
                                  const DecodeLimits& limits = {}) {
  return CollectRows(decode_rows, bytes, limits);
}

// Keeps the picture a decoder shrinks by `scale` (1, 2, 4 or 8) as it
// decodes, and whether it noted damage.
class ShrunkCollector : public PictureCollector {
 public:
  explicit ShrunkCollector(int scale, const DecodeLimits& limits = {})
      : PictureCollector(limits), scale_(scale) {}
  PictureNeed Need(int width, int height) override {
    if (scale_ == 1) return {};
    return {PictureNeed::Kind::kShrunk, (width + scale_ - 1) / scale_,
            (height + scale_ - 1) / scale_};
  }
  void NoteDamage(const DecodeFailure& /*damage*/) override { damaged_ = true; }
  bool damaged() const { return damaged_; }

 private:
  int scale_;
  bool damaged_ = false;
};

}  // namespace pelorine::test
