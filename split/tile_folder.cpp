#include "tile_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace pelorine {
namespace {

std::string AsLocation(std::string folder) {
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

// O_PATH: writing into a folder takes no read permission on it.
FileDescriptor OpenPath(int parent, const std::string& name, int flags) {
  return FileDescriptor(
      openat(parent, name.c_str(), O_PATH | O_CLOEXEC | flags));
}

// Makes the folder `name` in `parent` unless it is there, and opens it
// without following a symbolic link; gives the error number on failure.
int OpenOwnFolder(const FileDescriptor& parent, const std::string& name,
                  FileDescriptor& folder) {
  if (mkdirat(parent.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
    return errno;
  }
  // With O_PATH and O_NOFOLLOW a symbolic link opens as itself, to be told
  // apart from anything else that is no folder.
  folder = OpenPath(parent.get(), name, O_NOFOLLOW);
  if (!folder) return errno;
  struct stat status;
  if (fstat(folder.get(), &status) != 0) return errno;
  if (S_ISLNK(status.st_mode)) return ELOOP;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

TileFolder OpenTileFolder(const std::string& output,
                          const std::string& subfolder) {
  const std::string location = AsLocation(output);
  TileFolder result;
  result.fd = OpenPath(AT_FDCWD, output, O_DIRECTORY);
  if (subfolder.empty()) {
    if (!result.fd) {
      result.problem = "cannot write into the folder " + location + ": " +
                       SystemReason(errno);
    }
    return result;
  }
  const std::string own_location = AsLocation(location + subfolder);
  if (!result.fd && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(output, error);
    result.fd = OpenPath(AT_FDCWD, output, O_DIRECTORY);
  }
  if (!result.fd) {
    result.problem =
        "cannot create the folder " + own_location + ": " + SystemReason(errno);
    return result;
  }
  size_t start = 0;
  while (start < subfolder.size()) {
    const size_t end = std::min(subfolder.find('/', start), subfolder.size());
    FileDescriptor inner;
    const int error =
        OpenOwnFolder(result.fd, subfolder.substr(start, end - start), inner);
    if (error == ELOOP) {
      result.fd = {};
      result.problem = "cannot write into the folder " + own_location +
                       ": it is a symbolic link";
      return result;
    }
    if (error != 0) {
      result.fd = {};
      result.problem = "cannot create the folder " + own_location + ": " +
                       SystemReason(error);
      return result;
    }
    result.fd = std::move(inner);
    start = end + 1;
  }
  return result;
}

}  // namespace pelorine
