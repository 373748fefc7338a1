/*
 * Walks a list of byte pieces as one continuous run, with Next, AtEnd and Rest sharing a piece
 * index and an offset into that piece.
 */
#include "codecs/heif/byte_chain.h"

#include <algorithm>

namespace pelorine {

bool ByteChain::Next(uint64_t length, std::span<uint8_t> head) {
  size_t copied = 0;
  while (length > 0) {
    if (AtEnd()) return false;
    const Bytes piece = pieces_[piece_];
    const size_t step =
        static_cast<size_t>(std::min<uint64_t>(length, piece.size() - at_));
    // Once `head` is full, copy is zero and the loop only skips bytes. A false return leaves the
    // position already moved past whatever remained.
    const size_t copy = std::min(step, head.size() - copied);
    std::copy_n(piece.begin() + at_, copy, head.begin() + copied);
    copied += copy;
    at_ += step;
    length -= step;
  }
  return true;
}

bool ByteChain::AtEnd() {
  while (piece_ < pieces_.size() && at_ == pieces_[piece_].size()) {
    ++piece_;
    at_ = 0;
  }
  return piece_ == pieces_.size();
}

uint64_t ByteChain::Rest() const {
  uint64_t rest = 0;
  for (size_t i = piece_; i < pieces_.size(); ++i) rest += pieces_[i].size();
  return rest - at_;
}

}  // namespace pelorine
