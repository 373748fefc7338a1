#pragma once

#include "image/decoded_picture.h"

namespace pelorine {

enum class PictureKind {
  kNone,
  kBitmap,
  kJpeg,
  kIcon,
  kCursor,
  kGif,
  kPcx8,
  kPcx1,
  kPcxFewColours,
  kPng,
  kWebp,
};

// Recognises a picture by its first six bytes (twelve for WebP), testing the
// kinds in a fixed order; the first match wins. Fewer than six bytes is no
// picture.
PictureKind RecognisePicture(Bytes bytes);

}  // namespace pelorine
