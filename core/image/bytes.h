#pragma once

#include <cstdint>
#include <span>

namespace pelorine {

// A read-only view of a block of bytes: a file's contents or a part of them.
using Bytes = std::span<const uint8_t>;

}  // namespace pelorine
