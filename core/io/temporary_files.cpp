#include "io/temporary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <mutex>
#include <random>

namespace pelorine {
namespace {

struct TemporaryFile {
  int folder;
  std::string name;
};

// Creation and registration, rename and deregistration happen under one
// lock, so that abandoning sees every file that exists under a temporary
// name.
std::mutex& InFlightLock() {
  static std::mutex lock;
  return lock;
}

std::list<TemporaryFile>& InFlight() {
  static std::list<TemporaryFile> files;
  return files;
}

void Forget(int folder, const std::string& temporary) {
  InFlight().remove_if([&](const TemporaryFile& file) {
    return file.folder == folder && file.name == temporary;
  });
}

std::string RandomSuffix() {
  static constexpr char kCharacters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kCharacters[pick(generator)];
  return suffix;
}

}  // namespace

int CreateTemporaryFile(int folder, const std::string& target,
                        std::string& temporary) {
  // As mkstemp tries: a name taken is only a reason to draw another.
  constexpr int kAttempts = 100;
  const std::lock_guard lock(InFlightLock());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = "." + target + "." + RandomSuffix();
    const int fd = openat(folder, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      InFlight().push_back({folder, name});
      temporary = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

int RenameTemporaryFile(int folder, const std::string& temporary,
                        const std::string& target) {
  const std::lock_guard lock(InFlightLock());
  const int error =
      renameat(folder, temporary.c_str(), folder, target.c_str()) == 0 ? 0
                                                                       : errno;
  if (error != 0) unlinkat(folder, temporary.c_str(), 0);
  Forget(folder, temporary);
  return error;
}

void RemoveTemporaryFile(int folder, const std::string& temporary) {
  const std::lock_guard lock(InFlightLock());
  unlinkat(folder, temporary.c_str(), 0);
  Forget(folder, temporary);
}

void AbandonTemporaryFiles() {
  // Locked for good: the process ends before anyone could use it again.
  InFlightLock().lock();
  for (const TemporaryFile& file : InFlight()) {
    unlinkat(file.folder, file.name.c_str(), 0);
  }
  InFlight().clear();
}

}  // namespace pelorine
