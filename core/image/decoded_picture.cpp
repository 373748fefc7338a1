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
  const size_t pixel_count = static_cast<size_t>(width) * height;
  DecodedPicture picture;
  try {
    picture.image.pixels.resize(pixel_count * 3);
    if (with_alpha) picture.alpha.resize(pixel_count);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
  picture.image.width = static_cast<int>(width);
  picture.image.height = static_cast<int>(height);
  return picture;
}

std::vector<uint8_t> RgbaPixels(const DecodedPicture& picture) {
  const RgbImage& image = picture.image;
  const size_t pixel_count = picture.alpha.size();
  if (picture.opaque() || pixel_count != image.pixels.size() / 3) return {};
  std::vector<uint8_t> rgba;
  try {
    rgba.resize(pixel_count * 4);
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (size_t i = 0; i < pixel_count; ++i) {
    rgba[4 * i] = image.pixels[3 * i];
    rgba[4 * i + 1] = image.pixels[3 * i + 1];
    rgba[4 * i + 2] = image.pixels[3 * i + 2];
    rgba[4 * i + 3] = picture.alpha[i];
  }
  return rgba;
}

}  // namespace pelorine
