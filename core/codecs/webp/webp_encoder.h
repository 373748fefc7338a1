#pragma once

#include <cstdint>
#include <vector>

#include "image/decoded_picture.h"

namespace pelorine {

struct WebpSettings {
  int quality = 90;  // 0 to 100, for lossy files
  bool lossless = false;
};

// A WebP file of the picture, with its alpha when it has any and the ICC
// colour profile in an ICCP chunk when one is given; an empty picture, or one
// the library refuses, gives no bytes.
std::vector<uint8_t> EncodeWebpFile(const DecodedPicture& picture,
                                    const WebpSettings& settings,
                                    Bytes icc_profile = {});

}  // namespace pelorine
