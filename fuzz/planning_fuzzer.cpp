// The command's arguments as anyone might type them, NUL-separated, parsed
// and planned. Whatever they are, every folder the plan gives a picture stays
// inside the output folder and belongs to that picture alone, and the memory
// budget is never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "output_plan.h"

namespace pelorine {
namespace {

// Checked without the planner's own test: a relative path that, taken
// lexically, neither is the folder itself nor climbs out of it.
bool LeadsBelow(const std::string& subfolder) {
  const std::filesystem::path path =
      std::filesystem::path(subfolder).lexically_normal();
  return path.is_relative() && !path.empty() && path != "." &&
         *path.begin() != "..";
}

void CheckPlan(const SplitCommand& command) {
  // Whatever --memory says, the budget leaves room for a picture.
  if (command.memory == 0) std::abort();
  // The pictures as given, none of them searched as a folder: the planner
  // alone is under test, not the file system.
  std::vector<PictureInput> pictures;
  for (const std::string& path : command.pictures) {
    pictures.push_back({path, ""});
  }
  const OutputPlan plan =
      PlanOutput(pictures, command.output, command.subfolders);
  if (plan.folder.empty()) std::abort();
  if (!plan.refusals.empty()) return;
  std::set<std::string> folders;
  for (const PlannedPicture& picture : plan.pictures) {
    if (picture.subfolder.empty()) {
      if (plan.pictures.size() != 1 || command.subfolders) std::abort();
      continue;
    }
    if (!LeadsBelow(picture.subfolder)) std::abort();
    const std::string folder =
        std::filesystem::path(picture.subfolder).lexically_normal().string();
    if (!folders.insert(folder).second) std::abort();
  }
}

}  // namespace
}  // namespace pelorine

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"pelorine-split", ""};
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pelorine::ParsedCommandLine parsed =
      pelorine::ParseCommandLine(static_cast<int>(words.size()), argv.data());
  if (parsed.command) pelorine::CheckPlan(*parsed.command);
  return 0;
}
