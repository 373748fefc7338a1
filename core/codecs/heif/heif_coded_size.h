#pragma once

#include <cstdint>

#include "codecs/heif/heif_meta.h"
#include "errors/decode_failure.h"
#include "image/bytes.h"

namespace pelorine {

// The size a coded image's decoder will allocate, read before libheif
// decodes it from the headers libheif hands the decoder: every HEVC
// sequence parameter set in the item's hvcC property and in its data, or
// every AV1 sequence header in its av1C property and in its data. Each side
// is the largest any header gives.
struct CodedSize {
  HeifImageSize frame;
  // AV1: as large as a frame that gives its own size may say it is. HEVC:
  // the frame, as no picture is coded at another size than its header's.
  HeifImageSize overriding;
};

// NAL units or OBUs read across a file's coded images before it is
// refused: beyond what any picture has, bounding the time a file of many
// empty ones costs.
constexpr uint64_t kMostCodedUnits = uint64_t{1} << 20;

// The coded size of an item of type hvc1 or av01. Refused when no header
// is there, or one is malformed, or `units_left` (counted down) runs out.
Decoded<CodedSize> ReadCodedSize(const HeifMeta& meta, const HeifItem& item,
                                 Bytes file, uint64_t& units_left);

}  // namespace pelorine
