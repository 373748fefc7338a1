/*
 * Fuzzes the HEIF row decoder through the renderings of both display modes.
 */
#include <cstddef>
#include <cstdint>

#include "codecs/heif/heif_decoder.h"
#include "row_decoder_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pelorine::FuzzRowDecoder(data, size, pelorine::DecodeHeifRows);
}
