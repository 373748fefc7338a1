#include "io/write_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "io/file_descriptor.h"
#include "io/temporary_files.h"

namespace pelorine {
namespace {

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// The process's umask. /proc tells it without changing it; setting and
// restoring it would, for a moment, affect files other threads create.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  constexpr std::string_view kField = "Umask:";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, kField.size(), kField) == 0) {
      return static_cast<mode_t>(
                 std::strtoul(line.c_str() + kField.size(), nullptr, 8)) &
             kPermissionBits;
    }
  }
  // Without /proc, ask the old way.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The permission bits the written file gets, or, in `refusal`, the error
// number that says why the target must not be replaced: it is anything but a
// regular file (a symbolic link included, rather than guess whether its own
// path or its target is meant) or a file whose owner may not write it.
struct TargetPermissions {
  mode_t bits = 0;
  int refusal = 0;
};

TargetPermissions PermissionsForTarget(int folder, const std::string& name) {
  struct stat target;
  if (fstatat(folder, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return {0, errno};
    return {static_cast<mode_t>(0666 & ~CurrentUmask())};
  }
  if (S_ISDIR(target.st_mode)) return {0, EISDIR};
  if (!S_ISREG(target.st_mode)) return {0, EEXIST};
  if ((target.st_mode & S_IWUSR) == 0) return {0, EACCES};
  // Set-user-ID and the like are not carried over: writing a file clears
  // them, too.
  return {static_cast<mode_t>(target.st_mode & kPermissionBits)};
}

// 0, or the error number of the failed write.
int WriteAll(int fd, Bytes bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<size_t>(count));
  }
  return 0;
}

// 0 when the call succeeded, else its error number.
int ErrorOf(int result) { return result == 0 ? 0 : errno; }

// Makes the rename itself durable; the data is already safe, so a failure
// here changes nothing the caller could act on.
void FlushFolder(int folder) {
  const FileDescriptor readable(
      openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable) fsync(readable.get());
}

}  // namespace

FileStatus WriteWholeFile(const std::string& path, Bytes bytes,
                          FlushToDisk flush) {
  if (path.empty()) return FileFailure{ENOENT};
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return FileFailure{EISDIR};
  // O_PATH: the folder needs no read permission to be written into.
  const FileDescriptor folder_fd(
      open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder_fd) return FileFailure{errno};
  return WriteWholeFileAt(folder_fd.get(), name, bytes, flush);
}

FileStatus WriteWholeFileAt(int folder, const std::string& name, Bytes bytes,
                            FlushToDisk flush) {
  if (name.empty()) return FileFailure{EISDIR};
  const TargetPermissions permissions = PermissionsForTarget(folder, name);
  if (permissions.refusal != 0) return FileFailure{permissions.refusal};

  std::string temporary;
  const int fd = CreateTemporaryFile(folder, name, temporary);
  if (fd < 0) return FileFailure{errno};
  int error = WriteAll(fd, bytes);
  if (error == 0 && flush == FlushToDisk::kYes) error = ErrorOf(fsync(fd));
  if (error == 0) error = ErrorOf(fchmod(fd, permissions.bits));
  // A failed close can mean the data never reached the file.
  const int close_error = ErrorOf(close(fd));
  if (error == 0) error = close_error;
  if (error != 0) {
    RemoveTemporaryFile(folder, temporary);
    return FileFailure{error};
  }
  error = RenameTemporaryFile(folder, temporary, name);
  if (error != 0) return FileFailure{error};
  if (flush == FlushToDisk::kYes) FlushFolder(folder);
  return {};
}

}  // namespace pelorine
