#pragma once

#include <string>

namespace pelorine {

inline constexpr char kProgramName[] = "pelorine-split";

// "pelorine-split: NAME: reason", NAME as the user wrote it.
inline std::string ErrorLine(const std::string& name,
                             const std::string& reason) {
  return std::string(kProgramName) + ": " + name + ": " + reason;
}

}  // namespace pelorine
