/*
 * Reckons a decode's peak memory: ReckonDecodeMemory recognises the format and calls that format's
 * own reckoner, while decoders that build the whole picture first use WholePictureMemory.
 */
#include "codecs/decode_memory.h"

#include "codecs/picture_formats.h"

namespace pelorine {

std::optional<DecodeMemory> ReckonDecodeMemory(Bytes bytes,
                                               PictureRowSink& sink,
                                               const DecodeLimits& limits) {
  const PictureFormat* format = RecognisePicture(bytes);
  if (format == nullptr) return std::nullopt;
  return format->decode_memory(bytes, limits, sink);
}

std::optional<DecodeMemory> WholePictureMemory(int64_t width, int64_t height,
                                               bool with_alpha,
                                               const DecodeLimits& limits) {
  // Checking the limits first keeps the narrowing to int and the PixelBytes product in range; 100
  // x 50 with alpha gives 20,000 bytes.
  if (!FitsLimits(width, height, limits)) return std::nullopt;
  return DecodeMemory{static_cast<int>(width), static_cast<int>(height),
                      PixelBytes(width, height, with_alpha ? 4 : 3)};
}

uint64_t PixelBytes(int64_t width, int64_t height, uint64_t bytes_per_pixel) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
         bytes_per_pixel;
}

}  // namespace pelorine
