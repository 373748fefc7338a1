#pragma once

#include <cstdint>
#include <vector>

#include "rgb_image.h"

namespace pelorine {

// An 8-bit truecolour PNG file of the image; an empty image, or one the
// library refuses, gives no bytes.
std::vector<uint8_t> EncodePngFile(const RgbImage& image);

}  // namespace pelorine
