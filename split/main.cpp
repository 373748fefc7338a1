// pelorine-split: the window's tiles, cut from picture files without a
// window, for scripts and batches.
#include <unistd.h>

#include <cstdio>

#include "batch_split.h"
#include "command_line.h"
#include "error_line.h"
#include "file_plan.h"
#include "interruption.h"
#include "output_plan.h"

namespace {

using namespace pelorine;

// Reports every clash, not just the first, and then a single "nothing written" line. When the same
// picture is named on both sides, one picture's own names give a path twice.
int RefuseClashes(const BatchFiles& files) {
  for (const BatchFiles::Clash& clash : files.clashes) {
    const std::string reason = clash.picture == clash.earlier_picture
                                   ? "would write " + clash.path + " twice"
                                   : "would write " + clash.path + " as " +
                                         clash.earlier_picture + " does";
    std::fprintf(stderr, "%s\n", ErrorLine(clash.picture, reason).c_str());
  }
  std::fprintf(stderr, "%s: nothing written\n", kProgramName);
  return kBadUsage;
}

// Lists the files on standard output, each picture that gives none on
// standard error.
int PrintFiles(const std::vector<PlannedPicture>& pictures,
               const BatchFiles& files) {
  // One picture that yields no names makes the status 1, but the loop goes on, so the files of
  // every other picture are still listed.
  int status = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& paths = files.paths[i];
    if (!paths) {
      std::fprintf(stderr, "%s\n",
                   ErrorLine(pictures[i].path, paths.failure()).c_str());
      status = 1;
      continue;
    }
    for (const std::string& path : *paths) std::printf("%s\n", path.c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  // The parser has already said whatever was to be said, so its status is returned as it is.
  if (!parsed.command) return parsed.exit_status;
  const SplitCommand& command = *parsed.command;

  const Result<std::vector<PictureInput>, std::string> pictures =
      ListPictures(command.pictures, command.inputs);
  // Every check before writing, including this one, ends with kBadUsage and writes nothing.
  if (!pictures) {
    std::fprintf(stderr, "%s: %s\n%s: nothing written\n", kProgramName,
                 pictures.failure().c_str(), kProgramName);
    return kBadUsage;
  }
  const OutputPlan plan =
      PlanOutput(*pictures, command.output, command.subfolders);
  if (!plan.refusals.empty()) {
    for (const auto& [picture, reason] : plan.refusals) {
      std::fprintf(stderr, "%s\n", ErrorLine(picture, reason).c_str());
    }
    std::fprintf(stderr, "%s: nothing written\n", kProgramName);
    return kBadUsage;
  }
  const BatchFiles files = PlanBatchFiles(plan, command.settings);
  if (!files.clashes.empty()) return RefuseClashes(files);
  // A dry run stops after listing the names, before any signal handling is set up or any file is
  // written.
  if (command.dry_run) return PrintFiles(plan.pictures, files);
  // This must come before SplitPictures, which starts the threads: the signals have to be blocked
  // in every thread.
  RemoveTemporaryFilesWhenInterrupted();
  // Progress is drawn only on a terminal, so that a log file or a pipe does not receive it.
  const bool progress = !command.quiet && isatty(STDERR_FILENO) == 1;
  const size_t failed = SplitPictures(plan, command.settings, command.jobs,
                                      command.memory, progress);
  // The status is 1 whether one picture failed or all of them did.
  return failed == 0 ? 0 : 1;
}
