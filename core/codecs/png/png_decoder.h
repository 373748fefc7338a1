#pragma once

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "image/decoded_picture.h"

namespace pelorine {

// True when the bytes start with the eight-byte PNG signature.
bool HasPngSignature(Bytes bytes);

// PNG file or icon entry, decoded with libspng: every colour type and depth,
// palette and transparency chunk, interlaced or not, as 8-bit colour; 16-bit
// samples keep their high byte. No gamma or colour profile is applied. The
// picture carries alpha only when the file can be transparent. Rows go to
// `sink` top row first. Hostile input (huge sides, compressed bombs in any
// chunk) is refused with its reason, never read outside `bytes`.
DecodeStatus DecodePngRows(Bytes bytes, const DecodeLimits& limits,
                           PictureRowSink& sink);

// The same, kept whole.
Decoded<DecodedPicture> DecodePng(Bytes bytes, const DecodeLimits& limits);

// A few rows and the ancillary chunks libspng keeps; an interlaced picture
// whole, as its rows are gathered before the first is sent.
std::optional<DecodeMemory> PngDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& sink);

}  // namespace pelorine
