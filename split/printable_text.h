#pragma once

#include <string>
#include <string_view>

namespace pelorine {

// `text` with its control characters written as escapes ("\n", "\x1b"), so
// that a file name can neither break a line nor move the cursor.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace pelorine
