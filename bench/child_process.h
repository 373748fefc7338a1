#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pelorine {

struct ChildRun {
  bool succeeded = false;  // exited with status 0
  // The peak resident memory of the largest process the child waited for,
  // itself included. A forked child starts with what this process holds,
  // so large buffers are to be freed before a run.
  long peak_kib = 0;
  // The CPU time of the child and of every process it waited for.
  double cpu_seconds = 0;
};

// Runs the program (looked up on the PATH) to its end, in `folder` when one
// is given.
inline ChildRun RunChild(const std::vector<std::string>& arguments,
                         const std::string& folder = {}) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ChildRun run;
  if (wait4(child, &status, 0, &usage) == child) {
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_kib = usage.ru_maxrss;
    run.cpu_seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
            1e6;
  }
  return run;
}

}  // namespace pelorine
