#pragma once

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/picture_limits.h"

namespace pelorine {

// JPEG XL file, a bare codestream or the container, decoded with libjxl: of
// an animation the first frame, its rows as stored (the orientation is not
// applied, as for JPEG), alpha straight for the sink to composite. The sides
// come from the basic info and are checked before libjxl allocates anything
// for the pixels. Rows go to `sink` top row first; a failure says why, and
// no read goes outside `bytes`.
DecodeStatus DecodeJxlRows(Bytes bytes, const DecodeLimits& limits,
                           PictureRowSink& sink);

// The whole picture as handed out, and libjxl's own frame.
std::optional<DecodeMemory> JxlDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& sink);

}  // namespace pelorine
