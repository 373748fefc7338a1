#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "output_plan.h"
#include "picture_split.h"

namespace pelorine {

// Splits the pictures with up to `jobs` pictures at a time, holding no more
// than `memory` bytes together for them, each problem printed on standard
// error as it comes, and a progress line there when `progress`. Gives how
// many pictures failed; a failure never stops the others.
size_t SplitPictures(const OutputPlan& plan, const SplitSettings& settings,
                     unsigned jobs, uint64_t memory, bool progress);

}  // namespace pelorine
