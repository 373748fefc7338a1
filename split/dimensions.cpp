/*
 * Parses a size written AxB: the text is split at its first x or X, and each side must be a whole
 * decimal number from 1 to 65,535, with nothing else around it.
 */
#include "dimensions.h"

#include <charconv>

namespace pelorine {
namespace {

constexpr int kLargest = 65535;

std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kLargest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Dimensions> ParseDimensions(std::string_view text) {
  const size_t times = text.find_first_of("xX");
  // times == 0 refuses "x3"; "3x" fails later, on its empty second side.
  if (times == std::string_view::npos || times == 0) return std::nullopt;
  const std::optional<int> first = ParseSide(text.substr(0, times));
  const std::optional<int> second = ParseSide(text.substr(times + 1));
  if (!first || !second) return std::nullopt;
  return Dimensions{*first, *second};
}

}  // namespace pelorine
