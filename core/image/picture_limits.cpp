#include "image/picture_limits.h"

namespace pelorine {

bool FitsLimits(int64_t width, int64_t height, const DecodeLimits& limits) {
  if (width <= 0 || height <= 0) return false;
  if (width > limits.max_side || height > limits.max_side) return false;
  // Both sides are below 2^32 here, so the product cannot overflow.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <=
         limits.max_pixels;
}

}  // namespace pelorine
