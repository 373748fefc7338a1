#pragma once

#include <cstddef>

namespace pelorine::test {

// The core tests' operator new remembers the largest block asked for since
// the last reset, so a test can tell that a step never set aside the memory
// of a whole picture.
void ResetLargestAllocation();
size_t LargestAllocation();

}  // namespace pelorine::test
