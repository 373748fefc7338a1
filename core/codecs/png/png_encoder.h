#pragma once

#include <cstdint>
#include <vector>

#include "image/decoded_picture.h"
#include "image/rgb_image.h"

namespace pelorine {

// An 8-bit truecolour PNG file of the image, with the ICC colour profile in
// an iCCP chunk when one is given; an empty image, or one the library
// refuses, gives no bytes.
std::vector<uint8_t> EncodePngFile(const RgbImage& image,
                                   Bytes icc_profile = {});

// The same with the picture's transparency as an alpha channel (none when
// the picture is opaque).
std::vector<uint8_t> EncodePngFileWithAlpha(const DecodedPicture& picture,
                                            Bytes icc_profile = {});

}  // namespace pelorine
