#pragma once

#include "codecs/decode_memory.h"
#include "image/decoded_picture.h"

namespace pelorine {

// GIF file: the first image on its logical screen; pixels it leaves transparent
// or does not cover are transparent (alpha 0). Hostile input is refused with
// its reason, never read outside `bytes`.
Decoded<DecodedPicture> DecodeGif(Bytes bytes, const DecodeLimits& limits);

// The whole logical screen, with alpha.
std::optional<DecodeMemory> GifDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& sink);

}  // namespace pelorine
