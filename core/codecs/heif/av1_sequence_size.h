#pragma once

#include <cstdint>
#include <optional>

#include "codecs/heif/heif_meta.h"
#include "image/bytes.h"

namespace pelorine {

constexpr uint32_t kAv1SequenceHeaderObu = 1;

// The frame sizes an AV1 sequence header allows.
struct Av1FrameSizes {
  HeifImageSize largest;  // max_frame_width_minus_1 + 1, and the height
  // What a frame that gives its own size can say: as large as the size
  // fields hold (libdav1d takes it without comparing it with the largest),
  // or the largest where the header lets no frame give its own.
  HeifImageSize overriding;
};

// The frame sizes of a sequence header OBU's payload, of which no more is
// read than the fields up to them (at most 385 bytes). Nothing when it is
// malformed or ends before the sizes.
std::optional<Av1FrameSizes> Av1SequenceFrameSizes(Bytes payload);

}  // namespace pelorine
