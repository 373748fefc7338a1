/*
 * Allocates a picture's colour plane and optional alpha plane, after checking its size against the
 * limits.
 */
#include "image/decoded_picture.h"

#include <new>

namespace pelorine {

Decoded<DecodedPicture> AllocatePicture(int64_t width, int64_t height,
                                        bool with_alpha,
                                        const DecodeLimits& limits) {
  if (const DecodeStatus size =
          CheckPictureSize("picture", width, height, limits);
      !size) {
    return size.failure();
  }
  // CheckPictureSize has already held the product to max_pixels and each side to max_side.
  const size_t pixel_count = static_cast<size_t>(width) * height;
  DecodedPicture picture;
  try {
    picture.image.pixels.resize(pixel_count * 3);
    if (with_alpha) picture.alpha.resize(pixel_count);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
  // The sides are set only after both planes are allocated.
  picture.image.width = static_cast<int>(width);
  picture.image.height = static_cast<int>(height);
  return picture;
}

}  // namespace pelorine
