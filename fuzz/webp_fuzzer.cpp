/*
 * Fuzzes the WebP row decoder through the renderings of both display modes.
 */
#include <cstddef>
#include <cstdint>

#include "row_decoder_fuzzing.h"
#include "webp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pelorine::FuzzRowDecoder(data, size, pelorine::DecodeWebpRows);
}
