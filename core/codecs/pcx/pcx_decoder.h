#pragma once

#include "codecs/decode_memory.h"
#include "image/decoded_picture.h"

namespace pelorine {

// PCX file: 8 bits per pixel (the trailing 256-colour palette, or three
// planes of 24-bit colour); 1 bit in one plane (black and white); 1 bit in
// two to four planes or 4 bits in one (the header's 16 colours, or the EGA
// colours for version 3, which has none); 2 bits (the CGA colours the header
// selects). Hostile input is refused with its reason, never read outside
// `bytes`.
Decoded<DecodedPicture> DecodePcx(Bytes bytes, const DecodeLimits& limits);

// The whole picture, and a scanline.
std::optional<DecodeMemory> PcxDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& sink);

}  // namespace pelorine
