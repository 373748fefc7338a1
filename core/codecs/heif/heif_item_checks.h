#pragma once

#include "codecs/heif/heif_meta.h"
#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/picture_limits.h"

namespace pelorine {

// Refuses, before libheif sees the file, what libheif 1.15 mishandles or
// what would cost more than the limits: no primary image, or one whose size
// (ispe) is beyond the limits; an overlay anywhere the primary image or its
// alpha is derived from (libheif composes overlays beyond its buffers);
// coded images of more than twice the limits' pixels in all for one
// picture; a coded image whose headers (HEVC sequence parameter sets, AV1
// sequence headers) are missing or malformed, or say it is larger than its
// ispe, beyond the rounding of its codec, or beyond the limits: the decoder
// would allocate what they say; an Exif item too short for its header offset,
// or whose offset points beyond it (libheif's own tools read past the item on
// such a file).
DecodeStatus CheckHeifItems(const HeifMeta& meta, Bytes file,
                            const DecodeLimits& limits);

}  // namespace pelorine
