#pragma once

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "image/decoded_picture.h"

namespace pelorine {

// JPEG file, decoded by libjpeg from memory; greyscale expanded to RGB, CMYK
// and YCCK converted to RGB. Hostile input is refused with its reason, never
// read outside `bytes`. The rows go to `sink` as the library makes them.
DecodeStatus DecodeJpegRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink);

// The same, kept whole.
Decoded<DecodedPicture> DecodeJpeg(Bytes bytes, const DecodeLimits& limits);

// A few rows, and for a progressive file (or any of several scans) every
// coefficient of the picture.
std::optional<DecodeMemory> JpegDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink);

}  // namespace pelorine
