#pragma once

#include <algorithm>
#include <cstdint>

namespace pelorine {

// A colour sample stored premultiplied by its alpha, made straight as the
// sinks take it; nothing shows under alpha 0.
inline uint8_t Unpremultiplied(uint32_t colour, uint32_t alpha) {
  if (alpha == 0) return 0;
  return static_cast<uint8_t>(
      std::min<uint32_t>(255, (colour * 255 + alpha / 2) / alpha));
}

}  // namespace pelorine
