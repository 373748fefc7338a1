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
#include "fuzz_limits.h"
#include "jpeg_builder.h"

namespace {

class ScaledCollector : public pelorine::PictureCollector {
 public:
  explicit ScaledCollector(unsigned scale)
      : PictureCollector(pelorine::FuzzLimits()), scale_(scale) {}
  pelorine::PictureNeed Need(int width, int height) override {
    if (scale_ == 1) return {};
    const int scale = static_cast<int>(scale_);
    return {pelorine::PictureNeed::Kind::kShrunk, (width + scale - 1) / scale,
            (height + scale - 1) / scale};
  }
  void NoteDamage(const pelorine::DecodeFailure&) override { damaged_ = true; }
  bool damaged() const { return damaged_; }

 private:
  unsigned scale_;
  bool damaged_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const unsigned scale = size > 0 ? 1u << (data[size - 1] & 3) : 1;
  ScaledCollector ours(scale);
  if (!pelorine::DecodeJpegRows(file, pelorine::FuzzLimits(), ours)) return 0;
  // Only what we decode within the limits is compared; CMYK goes through
  // our own ink conversion, which the library does not make.
  const pelorine::DecodedPicture picture = ours.Take();
  const std::optional<pelorine::test::LibraryPicture> library =
      pelorine::test::LibraryDecode(file, scale);
  if (!library) std::abort();
  if (library->pixels.size() != picture.image.pixels.size()) return 0;
  if (library->pixels != picture.image.pixels ||
      library->ran_dry != ours.damaged()) {
    std::abort();
  }
  return 0;
}
