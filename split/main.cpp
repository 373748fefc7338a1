// pelorine-split: the window's tiles, cut from picture files without a
// window, for scripts and batches.
#include <unistd.h>

#include <cstdio>

#include "batch_split.h"
#include "command_line.h"
#include "error_line.h"
#include "output_plan.h"

int main(int argc, char** argv) {
  using namespace pelorine;
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.command) return parsed.exit_status;
  const SplitCommand& command = *parsed.command;

  const OutputPlan plan =
      PlanOutput(command.pictures, command.output, command.subfolders);
  if (!plan.clashes.empty()) {
    for (const auto& [later, earlier] : plan.clashes) {
      std::fprintf(stderr, "%s\n",
                   ErrorLine(later, "same name as " + earlier +
                                        ": their tiles would go to one folder")
                       .c_str());
    }
    std::fprintf(stderr, "%s: nothing written\n", kProgramName);
    return kBadUsage;
  }
  const bool progress = !command.quiet && isatty(STDERR_FILENO) == 1;
  const size_t failed =
      SplitPictures(plan.pictures, command.settings, command.jobs, progress);
  return failed == 0 ? 0 : 1;
}
