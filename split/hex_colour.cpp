/*
 * Parses a colour written #RRGGBB: exactly seven characters, '#' first, each pair of hexadecimal
 * digits after it giving one channel.
 */
#include "hex_colour.h"

#include <array>
#include <cstdint>

namespace pelorine {
namespace {

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Rgb> ParseHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<uint8_t, 3> channels{};
  for (size_t i = 0; i < channels.size(); ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit counts sixteen times: "1A" is 1 * 16 + 10 = 26.
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return Rgb{channels[0], channels[1], channels[2]};
}

}  // namespace pelorine
