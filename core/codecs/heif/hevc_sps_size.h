#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "codecs/heif/image_size.h"
#include "image/bytes.h"

namespace pelorine {

// The type of an HEVC NAL unit, from the first byte of its header.
constexpr uint32_t HevcNalType(uint8_t first_byte) {
  return first_byte >> 1 & 63;
}
constexpr uint32_t kHevcSpsType = 33;

// The bytes of a sequence parameter set that hold its picture size, and
// more: the fields up to the size take at most 105 bytes, and emulation
// prevention bytes add at most half as many again.
constexpr size_t kHevcSpsHeadBytes = 256;

// The size of the pictures a sequence parameter set codes, before its
// conformance window crops them: the size the decoder allocates. `nal_unit`
// is the NAL unit as stored, its two-byte header and emulation prevention
// bytes in; only its first kHevcSpsHeadBytes are read. Nothing when it is
// malformed or ends before the size.
std::optional<ImageSize> HevcSpsSize(Bytes nal_unit);

}  // namespace pelorine
