#pragma once

#include "image/rgb_image.h"

namespace pelorine {

// A canvas's whole rectangle: the client image inside a frame line
// `frame_width` pixels wide. Gives an empty image when the client image is
// empty or the framed one cannot be had (beyond the picture limits, or
// memory is short).
RgbImage FrameImage(const RgbImage& client, Rgb frame, int frame_width = 1);

}  // namespace pelorine
