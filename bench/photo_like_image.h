#pragma once

#include <cmath>
#include <random>

#include "image/rgb_image.h"

namespace pelorine {

// Smooth shapes, edges and sensor-like noise, so that a JPEG of it compresses
// like a photo rather than like a flat test card. Gives an empty image when
// the memory cannot be had.
inline RgbImage MakePhotoLikeImage(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, {});
  std::minstd_rand noise(42);
  for (int y = 0; y < image.height; ++y) {
    const double v = static_cast<double>(y) / height;
    uint8_t* pixel = image.row(y);
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double hills = std::sin(u * 9 + std::cos(v * 7) * 2) * 40;
      const bool edge = std::fmod(u * 13 + v * 5, 1.0) < 0.08;
      const int grain = static_cast<int>(noise() % 17) - 8;
      const int base = edge ? 60 : 150;
      auto channel = [&](double value) {
        const int c = static_cast<int>(value) + grain;
        return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
      };
      *pixel++ = channel(base + hills + 60 * v);
      *pixel++ = channel(base * 0.8 + hills * 0.5 + 40 * u);
      *pixel++ = channel(base * 0.6 - hills + 80 * (1 - v));
    }
  }
  return image;
}

}  // namespace pelorine
