// Feeds arbitrary bytes to the icon decoder, both the entry that the canvas
// shows and every entry.
#include <cstddef>
#include <cstdint>

#include "codecs/icon/icon_decoder.h"
#include "fuzz_limits.h"
#include "refusal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pelorine::DecodeLimits limits = pelorine::FuzzLimits();
  const pelorine::Bytes bytes(data, size);
  pelorine::RequireReasonForRefusal(pelorine::DecodeIcon(bytes, limits));
  pelorine::DecodeAllIconEntries(bytes, limits);
  return 0;
}
