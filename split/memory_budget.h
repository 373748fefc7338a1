#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace pelorine {

// The memory a batch's running jobs may hold together. A job reserves what
// its picture needs before it decodes it, all at once, and gives it back
// when done; as no job ever holds two reservations, every job that fits the
// budget gets its turn.
class MemoryBudget {
 public:
  explicit MemoryBudget(uint64_t total) : total_(total) {}

  uint64_t total() const { return total_; }
  // Waits until `bytes` are free, then holds them. False at once, holding
  // nothing, when they are more than the whole budget.
  bool Reserve(uint64_t bytes);
  void Release(uint64_t bytes);
  // How many jobs wait for memory that others hold.
  size_t waiting() const;

 private:
  const uint64_t total_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  uint64_t held_ = 0;
  size_t waiting_ = 0;
};

// Holds a reservation for as long as it lives.
class MemoryReservation {
 public:
  MemoryReservation(MemoryBudget& budget, uint64_t bytes)
      : budget_(budget), bytes_(bytes), held_(budget.Reserve(bytes)) {}
  ~MemoryReservation() {
    if (held_) budget_.Release(bytes_);
  }
  MemoryReservation(const MemoryReservation&) = delete;
  MemoryReservation& operator=(const MemoryReservation&) = delete;

  // False when the bytes are more than the whole budget.
  bool held() const { return held_; }

 private:
  MemoryBudget& budget_;
  uint64_t bytes_;
  bool held_;
};

}  // namespace pelorine
