#pragma once

#include <cstdint>
#include <vector>

#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/picture_limits.h"
#include "image/rgb_image.h"

namespace pelorine {

// What a decoder makes of a picture file. Pictures that can show the
// background through some pixels (transparency, alpha, parts an image does
// not cover) carry a coverage value per pixel (0 shows the background, 255
// the picture); opaque pictures leave `alpha` empty.
struct DecodedPicture {
  RgbImage image;
  std::vector<uint8_t> alpha;

  int width() const { return image.width; }
  int height() const { return image.height; }
  bool opaque() const { return alpha.empty(); }
};

// Coverage values: the picture alone shows, or the background alone.
inline constexpr uint8_t kOpaque = 255;
inline constexpr uint8_t kTransparent = 0;

// Allocates a width x height picture (with an alpha plane when asked), or
// says why not: beyond the limits, or the memory cannot be had.
Decoded<DecodedPicture> AllocatePicture(int64_t width, int64_t height,
                                        bool with_alpha,
                                        const DecodeLimits& limits);

}  // namespace pelorine
