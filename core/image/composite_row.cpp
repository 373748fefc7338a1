/*
 * Blends a row of RGB pixels over a flat background colour by each pixel's coverage.
 */
#include "image/composite_row.h"

namespace pelorine {

void CompositeRow(const uint8_t* rgb, const uint8_t* alpha, int width,
                  Rgb background, uint8_t* target) {
  const unsigned back[3] = {background.red, background.green, background.blue};
  for (int x = 0; x < width; ++x) {
    const unsigned a = alpha[x];
    for (int c = 0; c < 3; ++c) {
      // Adding 127 before dividing rounds to the nearest value: 255 at coverage 128 over black
      // gives (32640 + 127) / 255 = 128.
      target[3 * x + c] = static_cast<uint8_t>(
          (rgb[3 * x + c] * a + back[c] * (255 - a) + 127) / 255);
    }
  }
}

}  // namespace pelorine
