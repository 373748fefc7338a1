#pragma once

#include <cstdint>
#include <optional>

#include "codecs/picture_row_sink.h"
#include "image/bytes.h"
#include "image/picture_limits.h"

namespace pelorine {

// The most memory a decoder holds while it decodes one picture for a sink,
// reckoned from the file's header before any pixel is decoded: beside the
// file's own bytes and what the sink keeps. It is an upper bound for a
// picture as large as its header says, measured against the decoder (and
// the library under it) with a margin, so that a batch can keep what its
// running decodes hold together within a budget.
struct DecodeMemory {
  // The picture's full size, as its header declares it.
  int width = 0;
  int height = 0;
  uint64_t bytes = 0;
};

// Reckons it as the format's decoder would decode the bytes for `sink`:
// a decoder that asks the sink for a part asks here too, with the declared
// size. Nothing when the decoder refuses the picture from its header alone
// (unreadable, beyond the limits), before it holds any of its pixels.
using DecodeMemoryReckoner = std::optional<DecodeMemory> (*)(
    Bytes bytes, const DecodeLimits& limits, PictureRowSink& sink);

// Recognises the bytes and reckons with the reckoner of their kind; nothing
// for bytes of no kind Pelorine reads.
std::optional<DecodeMemory> ReckonDecodeMemory(Bytes bytes,
                                               PictureRowSink& sink,
                                               const DecodeLimits& limits = {});

// What decoders that make the whole picture before its first row hold: its
// RGB, and alpha when the picture may have it; nothing beyond the limits.
std::optional<DecodeMemory> WholePictureMemory(int64_t width, int64_t height,
                                               bool with_alpha,
                                               const DecodeLimits& limits);

// A picture's pixels at `bytes_per_pixel`, for pictures within the limits,
// whose product cannot overflow.
uint64_t PixelBytes(int64_t width, int64_t height, uint64_t bytes_per_pixel);

}  // namespace pelorine
