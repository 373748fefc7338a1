#pragma once

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/picture_limits.h"

namespace pelorine {

// TIFF or BigTIFF file, decoded with libtiff's RGBA reader: the first image,
// of every photometric interpretation, depth and compression that reader
// takes (grey, palette, RGB, CMYK, YCbCr, Lab; none, LZW, Deflate, PackBits,
// JPEG among them), in strips or tiles, its rows as stored: the orientation
// tag is not applied. 16-bit samples keep their high byte. For a sink that
// needs only the top-left part, only the strips or tiles covering it are
// read. Rows go to `sink` top row first; a failure says why. The sides are
// checked before libtiff allocates anything for the pixels, and no read
// goes outside `bytes`.
DecodeStatus DecodeTiffRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink);

// A band of whole strips or tiles of the part the sink asks for, and one
// strip or tile as stored.
std::optional<DecodeMemory> TiffDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink);

}  // namespace pelorine
