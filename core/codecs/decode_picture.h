#pragma once

#include "codecs/picture_row_sink.h"
#include "errors/decode_failure.h"
#include "image/decoded_picture.h"

namespace pelorine {

// Recognises the bytes and decodes them with the decoder of their kind, the
// rows going to `sink` top row first; says why when they give no picture.
DecodeStatus DecodePictureRows(Bytes bytes, PictureRowSink& sink,
                               const DecodeLimits& limits = {});

// The same, kept whole.
Decoded<DecodedPicture> DecodePicture(Bytes bytes,
                                      const DecodeLimits& limits = {});

}  // namespace pelorine
