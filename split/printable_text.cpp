/*
 * Copies text byte by byte, writing each byte below 0x20 and the byte 0x7f as a backslash escape;
 * bytes from 0x80 up pass unchanged, so UTF-8 letters survive.
 */
#include "printable_text.h"

#include <cstdio>

namespace pelorine {

std::string EscapeControlCharacters(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      printable += c;
    } else if (c == '\n') {
      printable += "\\n";
    } else if (c == '\t') {
      printable += "\\t";
    } else if (c == '\r') {
      printable += "\\r";
    } else {
      // A backslash, x, two hex digits and the terminator.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      printable += escape;
    }
  }
  return printable;
}

}  // namespace pelorine
