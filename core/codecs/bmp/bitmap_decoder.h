#pragma once

#include "codecs/decode_memory.h"
#include "image/decoded_picture.h"

namespace pelorine {

// Windows bitmap file ("BM"): uncompressed 1, 4, 8 (through the colour table),
// 16 (five bits a channel), 24 and 32 bits per pixel; run-length encoded 8
// and 4 bits per pixel (RLE8, RLE4), whose pixels the data leaves unset show
// the background; 16 and 32 bits per pixel laid out by bit-field masks.
// Bottom-up or top-down rows. Hostile input is refused with its reason,
// never read outside `bytes`.
Decoded<DecodedPicture> DecodeBitmap(Bytes bytes, const DecodeLimits& limits);

// The whole picture, with alpha for run-length encoded files.
std::optional<DecodeMemory> BitmapDecodeMemory(Bytes bytes,
                                               const DecodeLimits& limits,
                                               PictureRowSink& sink);

}  // namespace pelorine
