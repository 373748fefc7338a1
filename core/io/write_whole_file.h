#pragma once

#include <string>

#include "errors/file_failure.h"
#include "image/bytes.h"

namespace pelorine {

enum class FlushToDisk { kYes, kNo };

// Makes `bytes` the whole content of the file at `path`, atomically: the data
// goes to a temporary file in the same folder that is renamed over the target
// once complete, so on any failure the target is untouched and no temporary
// file is left. An existing target keeps its permission bits; one whose bits
// grant its owner no write access is refused, also for root (EACCES), and so
// is anything but a regular file: a folder (EISDIR), a symbolic link or a
// special file (EEXIST).
FileStatus WriteWholeFile(const std::string& path, Bytes bytes,
                          FlushToDisk flush = FlushToDisk::kYes);

// The same for the file `name` in the folder open as `folder` (O_PATH is
// enough): every step goes through the descriptor, so the file lands in that
// folder even when it is moved meanwhile.
FileStatus WriteWholeFileAt(int folder, const std::string& name, Bytes bytes,
                            FlushToDisk flush = FlushToDisk::kYes);

}  // namespace pelorine
