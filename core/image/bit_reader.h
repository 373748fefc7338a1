#pragma once

#include <cstddef>
#include <cstdint>

#include "image/bytes.h"

namespace pelorine {

// Reads bits most significant first, as video codecs' headers are written.
// A read beyond the end gives zeros and leaves the reader failed, so a
// parser checks once, after the fields it needs.
class BitReader {
 public:
  explicit BitReader(Bytes bytes) : bytes_(bytes) {}

  // `count` bits (at most 32) as a number.
  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }
  uint32_t Bit() {
    if (at_ >= bytes_.size() * 8) {
      failed_ = true;
      return 0;
    }
    const uint32_t bit = bytes_[at_ / 8] >> (7 - at_ % 8) & 1;
    ++at_;
    return bit;
  }
  void Skip(size_t count) {
    if (count > bytes_.size() * 8 - at_) {
      failed_ = true;
      at_ = bytes_.size() * 8;
      return;
    }
    at_ += count;
  }
  // An unsigned exponential-Golomb code, ue(v) of HEVC; one of more than 32
  // bits fails, as no field it reads can be that large.
  uint32_t ExpGolomb() {
    int zeros = 0;
    while (Bit() == 0) {
      if (failed_ || ++zeros > 31) {
        failed_ = true;
        return 0;
      }
    }
    return static_cast<uint32_t>((uint64_t{1} << zeros) - 1 + Bits(zeros));
  }
  // AV1's uvlc(): the same code, 32 leading zeros or more meaning the
  // largest value.
  uint32_t Uvlc() {
    size_t zeros = 0;
    while (Bit() == 0) {
      if (failed_) return 0;
      ++zeros;
    }
    if (zeros >= 32) return UINT32_MAX;
    return static_cast<uint32_t>((uint64_t{1} << zeros) - 1 +
                                 Bits(static_cast<int>(zeros)));
  }
  bool failed() const { return failed_; }

 private:
  Bytes bytes_;
  size_t at_ = 0;  // in bits
  bool failed_ = false;
};

}  // namespace pelorine
