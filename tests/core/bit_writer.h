#pragma once

#include <cstdint>
#include <vector>

namespace pelorine::test {

// Writes bits most significant first, as video codecs' headers are, for
// tests to make the headers they read.
class BitWriter {
 public:
  // The low `count` bits of `value`; beyond 64, zeros come first.
  BitWriter& Put(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      const uint64_t bit = i < 64 ? value >> i & 1 : 0;
      bytes_.back() |= static_cast<uint8_t>(bit << (7 - bits_ % 8));
      ++bits_;
    }
    return *this;
  }
  // ue(v): as many zeros as the bits of value + 1 after the first, then
  // value + 1.
  BitWriter& ExpGolomb(uint32_t value) {
    const uint64_t code = uint64_t{value} + 1;
    int length = 0;
    while (code >> length > 1) ++length;
    return Put(0, length).Put(code, length + 1);
  }
  // The trailing bits that end a header: a one, then zeros to the byte.
  std::vector<uint8_t> Finished() {
    Put(1, 1);
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
  int bits_ = 0;
};

}  // namespace pelorine::test
