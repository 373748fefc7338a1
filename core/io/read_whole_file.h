#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "errors/file_failure.h"

namespace pelorine {

// The whole contents of a regular file (an empty file gives no bytes), or
// the system's error that kept it from being read: ENOENT for an empty path,
// EISDIR for a folder, EINVAL for another file that is not regular, EFBIG
// for 2 GiB and more.
FileResult<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

}  // namespace pelorine
