#pragma once

#include <cstdint>

namespace pelorine {

// The sides of an image in pixels, as a HEIF item declares them or as its
// coded data says.
struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

}  // namespace pelorine
