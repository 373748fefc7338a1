#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/result.h"

namespace pelorine {

// An amount of memory as people write it: a whole number of bytes, or with
// a suffix that multiplies it by a power of 1,024: K or KiB, M or MiB, G or
// GiB (any case). Refuses zero, an empty text, anything else and amounts
// beyond 2^64 - 1 bytes, saying why.
Result<uint64_t, std::string> ParseMemorySize(std::string_view text);

// The amount for people, in the largest unit it reaches, with one decimal
// below 10 units unless it is whole: "512 MiB", "1.1 GiB", "2 GiB",
// "900 bytes". Rounded up for a need and down for what is allowed, so that
// a need beyond the allowance never reads as equal to it.
enum class Rounding { kDown, kUp };
std::string ReadableMemorySize(uint64_t bytes, Rounding rounding);

}  // namespace pelorine
