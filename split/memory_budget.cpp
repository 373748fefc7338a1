/*
 * Reserve blocks on a condition variable until the held total leaves room for the request. Release
 * subtracts the bytes and wakes every waiter, and each waiter checks again whether its own amount
 * now fits.
 */
#include "memory_budget.h"

namespace pelorine {

bool MemoryBudget::Reserve(uint64_t bytes) {
  // Refused before locking, as such a request could never be met and would wait forever.
  if (bytes > total_) return false;
  std::unique_lock lock(mutex_);
  ++waiting_;
  freed_.wait(lock, [&] { return bytes <= total_ - held_; });
  --waiting_;
  held_ += bytes;
  return true;
}

void MemoryBudget::Release(uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    held_ -= bytes;
  }
  // All waiters are woken because each needs a different amount; a small request may fit where a
  // large one does not.
  freed_.notify_all();
}

size_t MemoryBudget::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_;
}

}  // namespace pelorine
