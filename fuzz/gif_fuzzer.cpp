/*
 * Feeds arbitrary bytes to the GIF decoder under the fuzzing limits and aborts on any refusal that
 * gives no reason.
 */
#include <cstddef>
#include <cstdint>

#include "codecs/gif/gif_decoder.h"
#include "fuzz_limits.h"
#include "refusal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pelorine::DecodeLimits limits = pelorine::FuzzLimits();
  pelorine::RequireReasonForRefusal(
      pelorine::DecodeGif(pelorine::Bytes(data, size), limits));
  return 0;
}
