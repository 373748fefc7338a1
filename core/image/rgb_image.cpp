/*
 * Builds an RGB image of one colour, whose size is held to the default picture limits.
 */
#include "image/rgb_image.h"

#include <new>

#include "image/picture_limits.h"

namespace pelorine {

RgbImage MakeFilledImage(int width, int height, Rgb colour) {
  RgbImage image;
  if (!FitsLimits(width, height, DecodeLimits{})) return image;
  try {
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
  } catch (const std::bad_alloc&) {
    return image;
  }
  // The sides are set only after the pixels are allocated, so every failure returns an image with
  // no pixels and zero sides.
  image.width = width;
  image.height = height;
  for (size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = colour.red;
    image.pixels[i + 1] = colour.green;
    image.pixels[i + 2] = colour.blue;
  }
  return image;
}

}  // namespace pelorine
