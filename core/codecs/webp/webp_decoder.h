#pragma once

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "image/decoded_picture.h"

namespace pelorine {

// WebP file, decoded with libwebp: lossy or lossless, with or without alpha.
// Of an animation the first frame is shown, on the animation's canvas, where
// what the frame does not cover is transparent, as in a GIF. Rows go to
// `sink` top row first. Hostile input, a file cut short among it, is refused
// with its reason, never read outside `bytes`.
DecodeStatus DecodeWebpRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink);

// The part of the first frame the sink asks for, decoded; lossless data
// also as the whole frame.
std::optional<DecodeMemory> WebpDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink);

}  // namespace pelorine
