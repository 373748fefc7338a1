#pragma once

#include <cstdint>

namespace pelorine {

// Limits against decompression bombs. Fuzzers may pass smaller ones so that
// a run explores formats rather than allocators.
struct DecodeLimits {
  uint32_t max_side = 65535;
  uint64_t max_pixels = uint64_t{1} << 28;
};

// True when a width x height picture is positive and within the limits.
bool FitsLimits(int64_t width, int64_t height, const DecodeLimits& limits = {});

}  // namespace pelorine
