#pragma once

#include "image/decoded_picture.h"

namespace pelorine {

// Windows bitmap file ("BM"): uncompressed 1, 4, 8 (through the colour table),
// 24 and 32 bits per pixel, bottom-up or top-down rows. Hostile input is
// refused with its reason, never read outside `bytes`.
Decoded<DecodedPicture> DecodeBitmap(Bytes bytes, const DecodeLimits& limits);

}  // namespace pelorine
