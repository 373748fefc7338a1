/*
 * Both entry points recognise the format first and answer unrecognised bytes with NotAPicture;
 * DecodePicture runs the same row decoder through CollectRows to keep the whole picture.
 */
#include "codecs/decode_picture.h"

#include "codecs/picture_formats.h"

namespace pelorine {

DecodeStatus DecodePictureRows(Bytes bytes, PictureRowSink& sink,
                               const DecodeLimits& limits) {
  const PictureFormat* format = RecognisePicture(bytes);
  if (format == nullptr) return NotAPicture();
  return format->decode_rows(bytes, limits, sink);
}

Decoded<DecodedPicture> DecodePicture(Bytes bytes, const DecodeLimits& limits) {
  const PictureFormat* format = RecognisePicture(bytes);
  if (format == nullptr) return NotAPicture();
  return CollectRows(format->decode_rows, bytes, limits);
}

}  // namespace pelorine
