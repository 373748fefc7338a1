#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture_inputs.h"
#include "picture_split.h"

namespace pelorine {

struct SplitCommand {
  // As given: pictures and folders of pictures.
  std::vector<std::string> pictures;
  InputOptions inputs;
  std::string output;
  bool subfolders = false;
  SplitSettings settings;
  unsigned jobs = 1;
  // What the running jobs may hold together, in bytes.
  uint64_t memory = 0;
  bool quiet = false;
  // Print the files that would be written, and write nothing.
  bool dry_run = false;
};

// The command as its arguments give it, or, when the run ends here (help,
// version, bad usage, all printed already), the exit status.
struct ParsedCommandLine {
  std::optional<SplitCommand> command;
  int exit_status = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace pelorine
