#pragma once

#include <cstdlib>

namespace pelorine {

// A decoder may refuse anything, but never without saying why.
template <typename Outcome>
void RequireReasonForRefusal(const Outcome& outcome) {
  if (!outcome.ok() && outcome.failure().reason.empty()) std::abort();
}

}  // namespace pelorine
