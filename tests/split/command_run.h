#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelorine::test {

struct CommandResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Starts `program` with `arguments` in `folder`, its standard input empty and
// its standard output and error on the given descriptors.
inline pid_t StartCommand(const std::string& program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, int out_fd,
                          int err_fd) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in_fd = open("/dev/null", O_RDONLY);
    if (in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 ||
        dup2(err_fd, 2) < 0 || chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

inline int ExitStatusOf(pid_t child) {
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return -1;
}

// Runs the program, its standard output and error caught in files in
// `folder` that are gone again afterwards.
inline CommandResult RunCommand(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / ".command-out";
  const std::filesystem::path err = folder / ".command-err";
  const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  CommandResult result;
  if (out_fd >= 0 && err_fd >= 0) {
    const pid_t child =
        StartCommand(program, arguments, folder, out_fd, err_fd);
    result.exit_status = ExitStatusOf(child);
  }
  close(out_fd);
  close(err_fd);
  result.out = FileText(out);
  result.err = FileText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

// Runs the program with standard error on a terminal `columns` wide (0: of
// no known width) and standard output discarded; gives what the terminal
// received, line ends as a terminal sends them ("\r\n").
inline CommandResult RunCommandOnTerminal(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& folder, unsigned short columns = 0) {
  CommandResult result;
  int terminal = -1;
  int terminal_side = -1;
  const int null_fd = open("/dev/null", O_WRONLY);
  winsize size{};
  size.ws_col = columns;
  size.ws_row = 24;
  if (null_fd >= 0 &&
      openpty(&terminal, &terminal_side, nullptr, nullptr, &size) == 0) {
    const pid_t child =
        StartCommand(program, arguments, folder, null_fd, terminal_side);
    close(terminal_side);
    char buffer[4096];
    // The read fails with EIO once the program has closed its side.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
      result.err.append(buffer, static_cast<size_t>(n));
    }
    close(terminal);
    result.exit_status = ExitStatusOf(child);
  }
  close(null_fd);
  return result;
}

}  // namespace pelorine::test
