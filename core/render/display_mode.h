#pragma once

namespace pelorine {

// How the source canvas draws its picture. Nothing depends on the numbers;
// they keep the mode's customary codes, in which 1 is unused.
enum class DisplayMode {
  kOwnSize = 0,     // at its own size from the top-left corner, cut off
  kScaledToFit = 2  // centred, shrunk to fit when too big, never enlarged
};

}  // namespace pelorine
