#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/heif/heif_meta.h"
#include "image/bytes.h"

namespace pelorine {

// libheif 1.15 decodes a grid only whole and hands out none of its tiles on
// their own. To show the top-left `width` x `height` of a large grid, this
// writes a HEIF file of its own whose primary image is a smaller grid of
// just the tiles that cover that part, cropped as the whole grid is; its
// top-left part decodes to the same pixels. Nothing when the primary image
// is no grid, is turned, mirrored or cropped (the shown corner would come
// from other tiles), when every tile is needed, or when the grid's own
// description does not add up (libheif then says what is wrong).
std::optional<std::vector<uint8_t>> HeifGridCorner(const HeifMeta& meta,
                                                   Bytes file, int width,
                                                   int height);

}  // namespace pelorine
