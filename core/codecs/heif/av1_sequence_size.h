#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "codecs/heif/image_size.h"
#include "image/bytes.h"

namespace pelorine {

constexpr uint32_t kAv1SequenceHeaderObu = 1;

// The bytes of a sequence header that hold its frame sizes, and more: the
// fields up to them take at most 385 bytes, with 32 operating points.
constexpr size_t kAv1SequenceHeadBytes = 512;

// The frame sizes an AV1 sequence header allows.
struct Av1FrameSizes {
  ImageSize largest;  // max_frame_width_minus_1 + 1, and the height
  // What a frame that gives its own size can say: as large as the size
  // fields hold (libdav1d takes it without comparing it with the largest),
  // or the largest where the header lets no frame give its own.
  ImageSize overriding;
};

// The frame sizes of a sequence header OBU's payload; only its first
// kAv1SequenceHeadBytes are read. Nothing when it is malformed or ends
// before the sizes.
std::optional<Av1FrameSizes> Av1SequenceFrameSizes(Bytes payload);

}  // namespace pelorine
