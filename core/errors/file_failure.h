#pragma once

#include <string>

#include "errors/result.h"

namespace pelorine {

// A file that could not be read or written, and the system's error number
// (errno) that says why.
struct FileFailure {
  int error = 0;
  // As the system words it: "Permission denied".
  std::string reason() const;
  friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

using FileStatus = Status<FileFailure>;
template <typename Value>
using FileResult = Result<Value, FileFailure>;

}  // namespace pelorine
