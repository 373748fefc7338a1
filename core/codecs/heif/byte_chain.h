#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "image/bytes.h"

namespace pelorine {

// Bytes in pieces read in order as one run, as an item's extents are: a
// coded image's units may straddle two extents. Nothing is copied but what
// a reader asks for.
class ByteChain {
 public:
  explicit ByteChain(std::vector<Bytes> pieces) : pieces_(std::move(pieces)) {}

  // Moves past the next `length` bytes, copying the first of them into
  // `head` (as many as fit); false, at the end, when fewer remain.
  bool Next(uint64_t length, std::span<uint8_t> head = {});
  bool AtEnd();
  // The bytes not yet read.
  uint64_t Rest() const;

 private:
  std::vector<Bytes> pieces_;
  size_t piece_ = 0;
  size_t at_ = 0;  // in pieces_[piece_]
};

}  // namespace pelorine
