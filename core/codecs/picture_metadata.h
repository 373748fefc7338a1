#pragma once

#include <cstdint>
#include <vector>

#include "image/bytes.h"
#include "image/orientation.h"

namespace pelorine {

// What a picture file says about showing its pixels, beside the pixels.
struct PictureMetadata {
  Orientation orientation = kAsStored;
  // The embedded ICC colour profile; empty when there is none.
  std::vector<uint8_t> icc_profile;
};

// The metadata of a JPEG (Exif in APP1, the profile in APP2 markers), PNG
// (eXIf and iCCP chunks) or WebP file (EXIF and ICCP chunks). Other kinds,
// and damaged or missing blocks, give the defaults: a file whose metadata
// cannot be read is shown as stored, without a profile.
PictureMetadata ReadPictureMetadata(Bytes bytes);

}  // namespace pelorine
