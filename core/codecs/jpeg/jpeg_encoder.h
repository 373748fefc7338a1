#pragma once

#include <cstdint>
#include <vector>

#include "image/bytes.h"
#include "image/rgb_image.h"

namespace pelorine {

// A baseline (or, when asked, progressive) JPEG file of the image at the
// given libjpeg quality, which the library holds to 1 to 100, with the ICC
// colour profile when one is given. An empty image, or one the library
// refuses, gives no bytes.
std::vector<uint8_t> EncodeJpegFile(const RgbImage& image, int quality,
                                    bool progressive = false,
                                    Bytes icc_profile = {});

}  // namespace pelorine
