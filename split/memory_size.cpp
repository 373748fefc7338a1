/*
 * Reads an amount of memory, given as a number with an optional unit suffix, into bytes. It also
 * writes a byte count back in the largest unit it reaches. Parsing takes the digits first, then
 * matches what follows against the unit table, then multiplies by 1,024 once for each step of the
 * unit's power, checking for overflow at every step.
 */
#include "memory_size.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace pelorine {
namespace {

struct Unit {
  std::string_view short_name;
  std::string_view long_name;
  int power;  // of 1,024
};
// The empty entry matches a bare number, with a power of zero.
constexpr std::array<Unit, 4> kUnits = {{
    {"", "", 0},
    {"K", "KiB", 1},
    {"M", "MiB", 2},
    {"G", "GiB", 3},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Result<uint64_t, std::string> ParseMemorySize(std::string_view text) {
  if (text.empty()) return std::string("an empty value names nothing");
  uint64_t number = 0;
  const char* end = text.data() + text.size();
  // Stops at the first character that is not a digit, so the rest is the suffix: "12k" gives 12
  // and "k".
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  const std::string quoted(text);
  const std::string_view suffix(stop, end - stop);
  const auto unit =
      std::find_if(kUnits.begin(), kUnits.end(), [&](const Unit& u) {
        return SameLetters(suffix, u.short_name) ||
               SameLetters(suffix, u.long_name);
      });
  // An invalid argument means no digits at all, as in "K". A number too large for 64 bits is
  // reported further down.
  if (error == std::errc::invalid_argument || unit == kUnits.end()) {
    return "not an amount of memory (bytes, or with K, M or G): " + quoted;
  }
  uint64_t bytes = number;
  // Overflow is checked before each multiplication: "16G" becomes 16 × 1024³ = 17179869184 bytes.
  for (int i = 0; i < unit->power && error == std::errc(); ++i) {
    if (bytes > std::numeric_limits<uint64_t>::max() / 1024) {
      return "more than 16 EiB: " + quoted;
    }
    bytes *= 1024;
  }
  if (error != std::errc()) return "more than 16 EiB: " + quoted;
  if (bytes == 0) return "no memory leaves no room for a picture: " + quoted;
  return bytes;
}

std::string ReadableMemorySize(uint64_t bytes, Rounding rounding) {
  constexpr std::array<std::string_view, 7> kNames = {
      "bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  size_t unit = 0;
  double amount = static_cast<double>(bytes);
  while (amount >= 1024 && unit + 1 < kNames.size()) {
    amount /= 1024;
    ++unit;
  }
  // One decimal is kept only for units above bytes with less than 10 of them. 1610612737 bytes is
  // 1.0000000009 × 1.5 GiB: rounded up it gives "1.6 GiB", rounded down "1.5 GiB". 10.2 GiB gives
  // "11 GiB" up and "10 GiB" down.
  const double tenths = unit > 0 && amount < 10 ? 10 : 1;
  amount = (rounding == Rounding::kUp ? std::ceil(amount * tenths)
                                      : std::floor(amount * tenths)) /
           tenths;
  char text[32];
  // A whole amount prints without a decimal, so the result reads "2 GiB", not "2.0 GiB".
  std::snprintf(text, sizeof text, "%.*f %s",
                amount == std::floor(amount) ? 0 : 1, amount,
                kNames[unit].data());
  return text;
}

}  // namespace pelorine
