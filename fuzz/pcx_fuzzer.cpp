// Feeds arbitrary bytes to the PCX decoder; limits smaller than the
// program's keep the run on parsing rather than on allocating.
#include <cstddef>
#include <cstdint>

#include "codecs/pcx/pcx_decoder.h"
#include "refusal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pelorine::DecodeLimits limits;
  limits.max_pixels = uint64_t{1} << 22;
  pelorine::RequireReasonForRefusal(pelorine::DecodePcx({data, size}, limits));
  return 0;
}
