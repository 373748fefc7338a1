#pragma once

#include <cstdint>

#include "image/rgb_image.h"

namespace pelorine {

// Writes `width` pixels of `rgb` laid over `background` by their coverage
// `alpha` (0 shows the background, 255 the pixel) to `target`, rounded to
// the nearest value.
void CompositeRow(const uint8_t* rgb, const uint8_t* alpha, int width,
                  Rgb background, uint8_t* target);

}  // namespace pelorine
