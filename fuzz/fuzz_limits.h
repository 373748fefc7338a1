#pragma once

#include <cstdint>

#include "image/picture_limits.h"

namespace pelorine {

// The limits the targets decode with. Fuzzing uses the program's own, so
// that what a picture at the limits costs in memory and time is reached
// (scripts/fuzz.sh sets -rss_limit_mb to match); the replays under CTest
// use smaller ones, so that a test run does not hold a gigabyte for every
// crafted header in the corpus.
inline DecodeLimits FuzzLimits() {
#ifdef PELORINE_FUZZING
  return {};
#else
  return {.max_side = 4096, .max_pixels = uint64_t{1} << 22};
#endif
}

}  // namespace pelorine
