#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image/rgb_image.h"

namespace pelorine::test {

// How far two renderings of the same size lie apart.
struct Difference {
  double mean = 0;  // per channel value
  int most = 0;
};

inline Difference Compare(const RgbImage& a, const RgbImage& b) {
  EXPECT_EQ(a.pixels.size(), b.pixels.size());
  Difference difference;
  uint64_t total = 0;
  const size_t count = std::min(a.pixels.size(), b.pixels.size());
  for (size_t i = 0; i < count; ++i) {
    const int d = std::abs(a.pixels[i] - b.pixels[i]);
    total += d;
    difference.most = std::max(difference.most, d);
  }
  difference.mean = count > 0 ? static_cast<double>(total) / count : 0;
  return difference;
}

}  // namespace pelorine::test
