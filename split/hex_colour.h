#pragma once

#include <optional>
#include <string_view>

#include "image/rgb_image.h"

namespace pelorine {

// A colour written #RRGGBB, as in HTML, in upper or lower case; nothing for
// any other text.
std::optional<Rgb> ParseHexColour(std::string_view text);

}  // namespace pelorine
