#pragma once

#include <string>

#include "io/file_descriptor.h"

namespace pelorine {

// The folder a picture's tiles are written into, open as a descriptor, or
// why it cannot be had.
struct TileFolder {
  FileDescriptor fd;
  std::string problem;  // one line's reason, empty when `fd` is open
};

// Opens `output` when `subfolder` is empty. Otherwise makes `output` with its
// parents when missing, then `subfolder` inside it one folder at a time, and
// opens that; a symbolic link on the way below `output` is refused rather
// than followed, so the tiles stay inside `output`.
TileFolder OpenTileFolder(const std::string& output,
                          const std::string& subfolder);

}  // namespace pelorine
