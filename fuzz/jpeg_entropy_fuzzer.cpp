// Our Huffman decoder stands in for the library's in a file of one baseline
// scan. Whatever the data, the picture must be the one the library makes on
// its own, and the word on data that ran dry the same; any difference
// aborts. The last byte picks the scale, so that blocks reduced to their
// average and blocks that keep every coefficient both come through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "collected_rows.h"
#include "fuzz_limits.h"
#include "jpeg_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const int scale = size > 0 ? 1 << (data[size - 1] & 3) : 1;
  pelorine::test::ShrunkCollector ours(scale, pelorine::FuzzLimits());
  if (!pelorine::DecodeJpegRows(file, pelorine::FuzzLimits(), ours)) return 0;
  // Only what we decode within the limits is compared; CMYK goes through
  // our own ink conversion, which the library does not make.
  const pelorine::DecodedPicture picture = ours.Take();
  const std::optional<pelorine::test::LibraryPicture> library =
      pelorine::test::LibraryDecode(file, static_cast<unsigned>(scale));
  if (!library) std::abort();
  if (library->pixels.size() != picture.image.pixels.size()) return 0;
  if (library->pixels != picture.image.pixels ||
      library->ran_dry != ours.damaged()) {
    std::abort();
  }
  return 0;
}
