// Feeds arbitrary bytes to the PCX decoder.
#include <cstddef>
#include <cstdint>

#include "codecs/pcx/pcx_decoder.h"
#include "fuzz_limits.h"
#include "refusal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pelorine::DecodeLimits limits = pelorine::FuzzLimits();
  // The picture itself is discarded; only a refusal with an empty reason aborts the run.
  pelorine::RequireReasonForRefusal(pelorine::DecodePcx({data, size}, limits));
  return 0;
}
