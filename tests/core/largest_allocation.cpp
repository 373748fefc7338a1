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

void* operator new(size_t size) {
  size_t seen = pelorine::test::largest;
  while (size > seen &&
         !pelorine::test::largest.compare_exchange_weak(seen, size)) {
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, size_t) noexcept { std::free(block); }
