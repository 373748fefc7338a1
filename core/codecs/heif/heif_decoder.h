#pragma once

#include <optional>

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/picture_limits.h"

namespace pelorine {

// HEIF file, HEIC or AVIF, decoded with libheif: the primary image with its
// rotation, mirroring and clean aperture applied, as the format requires;
// alpha straight for the sink to composite; 10 and 12 bits reduced to 8.
// Before libheif reads the file, its items are checked: overlays, items
// beyond the limits, coded images larger than they declare and Exif items
// libheif's tools misread are refused (CheckHeifItems). Own size decodes only
// the tiles of a grid under the part shown (HeifGridCorner); any other image
// libheif decodes whole, and the sink is given only the part it needs. Rows go
// to `sink` top row first; a failure says why, with libheif's own message for
// damage.
DecodeStatus DecodeHeifRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink);

// libheif's decode: the picture as handed out, and the codec's frame and
// YCbCr copy beside it.
std::optional<DecodeMemory> HeifDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink);

}  // namespace pelorine
