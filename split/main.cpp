// pelorine-split: the window's tiles, cut from picture files without a
// window, for scripts and batches.
#include <unistd.h>

#include <cstdio>

#include "batch_split.h"
#include "command_line.h"
#include "error_line.h"
#include "interruption.h"
#include "output_plan.h"

int main(int argc, char** argv) {
  using namespace pelorine;
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.command) return parsed.exit_status;
  const SplitCommand& command = *parsed.command;

  const OutputPlan plan =
      PlanOutput(command.pictures, command.output, command.subfolders);
  if (!plan.refusals.empty()) {
    for (const auto& [picture, reason] : plan.refusals) {
      std::fprintf(stderr, "%s\n", ErrorLine(picture, reason).c_str());
    }
    std::fprintf(stderr, "%s: nothing written\n", kProgramName);
    return kBadUsage;
  }
  RemoveTemporaryFilesWhenInterrupted();
  const bool progress = !command.quiet && isatty(STDERR_FILENO) == 1;
  const size_t failed =
      SplitPictures(plan, command.settings, command.jobs, progress);
  return failed == 0 ? 0 : 1;
}
