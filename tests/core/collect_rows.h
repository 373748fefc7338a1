#pragma once

#include <optional>

#include "decoded_picture.h"
#include "picture_row_sink.h"

namespace pelorine::test {

// What a row decoder gives, kept whole; nothing when it fails.
inline std::optional<DecodedPicture> CollectRows(
    RowDecoder decode_rows, Bytes bytes, const DecodeLimits& limits = {}) {
  PictureCollector collector(limits);
  if (!decode_rows(bytes, limits, collector)) return std::nullopt;
  return collector.Take();
}

}  // namespace pelorine::test
