#pragma once

#include "codecs/picture_row_sink.h"

namespace pelorine::test {

// What a row decoder gives, kept whole, for tests that look at every pixel.
template <RowDecoder decode_rows>
Decoded<DecodedPicture> Collected(Bytes bytes,
                                  const DecodeLimits& limits = {}) {
  return CollectRows(decode_rows, bytes, limits);
}

}  // namespace pelorine::test
