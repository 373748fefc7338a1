#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "errors/result.h"
#include "image/picture_limits.h"

namespace pelorine {

// Why bytes give no picture. The window shows nothing whatever the reason;
// the command prints `reason`.
struct DecodeFailure {
  enum class Problem {
    kNotAPicture,   // of no kind Pelorine reads
    kDamaged,       // the data contradicts its own format
    kCutShort,      // the data ends before the picture does
    kBeyondLimits,  // larger than the picture limits
    kOutOfMemory,   // the memory for the picture cannot be had
    kNotSupported,  // a variant of a kind Pelorine reads, but not this one
  };

  Problem problem;
  std::string reason;  // "damaged PNG data (bad checksum in IDAT)"

  friend bool operator==(const DecodeFailure&, const DecodeFailure&) = default;
};

DecodeFailure NotAPicture();
// "damaged KIND data", with "(DETAIL)" when there is one.
DecodeFailure Damaged(std::string_view kind, std::string_view detail = {});
DecodeFailure CutShort(std::string_view kind);
DecodeFailure BeyondLimits(int64_t width, int64_t height,
                           const DecodeLimits& limits);
DecodeFailure OutOfMemory();
// "VARIANT is not read": "Windows bitmap compression 1 (RLE8) is not read".
DecodeFailure NotSupported(std::string_view variant);

using DecodeStatus = Status<DecodeFailure>;
template <typename Value>
using Decoded = Result<Value, DecodeFailure>;

// Runs a row decoder's work, memory that cannot be had becoming the failure
// that says so.
template <typename DecodeWork>
DecodeStatus FailingOnOutOfMemory(DecodeWork work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

// Success for a picture of that size within the limits; otherwise damaged
// KIND data when a side is not positive, else beyond the limits.
DecodeStatus CheckPictureSize(std::string_view kind, int64_t width,
                              int64_t height, const DecodeLimits& limits);

}  // namespace pelorine
