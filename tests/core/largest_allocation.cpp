#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace pelorine::test {
namespace {

std::atomic<size_t> largest{0};

}  // namespace

void ResetLargestAllocation() { largest = 0; }

size_t LargestAllocation() { return largest; }

}  // namespace pelorine::test

namespace {

// Every plain, array and non-throwing form is replaced alike, so that a
// library that allocates with one form and frees with another (which the
// standard allows) never meets a sanitizer's own allocator halfway.
void* Remembered(size_t size) noexcept {
  size_t seen = pelorine::test::largest;
  while (size > seen &&
         !pelorine::test::largest.compare_exchange_weak(seen, size)) {
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* RememberedOrThrow(size_t size) {
  if (void* block = Remembered(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return RememberedOrThrow(size); }
void* operator new[](size_t size) { return RememberedOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Remembered(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Remembered(size);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
