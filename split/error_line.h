#pragma once

#include <string>

#include "printable_text.h"

namespace pelorine {

inline constexpr char kProgramName[] = "pelorine-split";
// The exit status for a command line that cannot be carried out as written.
inline constexpr int kBadUsage = 2;

// "pelorine-split: NAME: reason", NAME as the user wrote it; one line
// whatever characters the name or the reason hold.
inline std::string ErrorLine(const std::string& name,
                             const std::string& reason) {
  return EscapeControlCharacters(std::string(kProgramName) + ": " + name +
                                 ": " + reason);
}

}  // namespace pelorine
