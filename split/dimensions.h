#pragma once

#include <optional>
#include <string_view>

namespace pelorine {

// Two whole numbers written AxB ("3x3", "32X32"), each 1 to 65,535; nothing
// for any other text.
struct Dimensions {
  int first = 0;
  int second = 0;
};
std::optional<Dimensions> ParseDimensions(std::string_view text);

}  // namespace pelorine
