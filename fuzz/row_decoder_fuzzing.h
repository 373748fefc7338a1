#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/picture_row_sink.h"
#include "fuzz_limits.h"
#include "image/decoded_picture.h"
#include "refusal_check.h"
#include "render/client_area_rendering.h"

namespace pelorine {

// The rows go where the source canvas sends them, into each mode's rendering
// from a decode of its own (a decoder that can may crop for own size and
// shrink for fit); the last byte picks the resampling so that both kinds are
// exercised.
inline int FuzzRowDecoder(const uint8_t* data, size_t size,
                          RowDecoder decode_rows) {
  const DecodeLimits limits = FuzzLimits();
  const Resampling resampling = size > 0 && (data[size - 1] & 1)
                                    ? Resampling::kNearest
                                    : Resampling::kAreaAverage;
  for (const DisplayMode mode :
       {DisplayMode::kOwnSize, DisplayMode::kScaledToFit}) {
    ClientAreaRenderer renderer({410, 202, {240, 240, 240}, resampling}, mode);
    RequireReasonForRefusal(decode_rows(Bytes(data, size), limits, renderer));
    renderer.Finish();
  }
  return 0;
}

}  // namespace pelorine
