#pragma once

#include <cstdint>
#include <optional>

#include "codecs/heif/heif_meta.h"
#include "image/bytes.h"

namespace pelorine {

// The type of an HEVC NAL unit, from the first byte of its header.
constexpr uint32_t HevcNalType(uint8_t first_byte) {
  return first_byte >> 1 & 63;
}
constexpr uint32_t kHevcSpsType = 33;

// The size of the pictures a sequence parameter set codes, before its
// conformance window crops them: the size the decoder allocates. `nal_unit`
// is the NAL unit as stored, its two-byte header and emulation prevention
// bytes in, of which no more is read than the fields up to the size. Nothing
// when it is malformed or ends before the size.
std::optional<HeifImageSize> HevcSpsSize(Bytes nal_unit);

}  // namespace pelorine
