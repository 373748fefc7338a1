#pragma once

#include <cstddef>
#include <vector>

#include "output_plan.h"
#include "picture_split.h"

namespace pelorine {

// Splits the pictures with `jobs` pictures at a time, each problem printed on
// standard error as it comes, and a progress line there when `progress`.
// Gives how many pictures failed; a failure never stops the others.
size_t SplitPictures(const OutputPlan& plan, const SplitSettings& settings,
                     unsigned jobs, bool progress);

}  // namespace pelorine
