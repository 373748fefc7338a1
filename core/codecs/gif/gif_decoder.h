#pragma once

#include "image/decoded_picture.h"

namespace pelorine {

// GIF file: the first image on its logical screen; pixels it leaves transparent
// or does not cover are transparent (alpha 0). Hostile input is refused with
// its reason, never read outside `bytes`.
Decoded<DecodedPicture> DecodeGif(Bytes bytes, const DecodeLimits& limits);

}  // namespace pelorine
