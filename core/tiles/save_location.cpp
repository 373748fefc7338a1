/*
 * Normalises a chosen folder so that it ends in exactly one slash.
 */
#include "tiles/save_location.h"

namespace pelorine {

void SaveLocation::Choose(const std::string& folder) {
  if (folder.empty()) return;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "/tmp//" trims to "/tmp" and gains one slash; "///" trims to "/" and is kept as it is.
  if (path != "/") path += '/';
  path_ = std::move(path);
}

}  // namespace pelorine
