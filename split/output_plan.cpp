#include "output_plan.h"

#include <filesystem>
#include <map>

namespace pelorine {
namespace {

std::string AsLocation(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

OutputPlan PlanOutput(const std::vector<PictureInput>& pictures,
                      const std::string& output, bool subfolders) {
  OutputPlan plan;
  const std::string base = AsLocation(output);
  if (pictures.size() == 1 && !subfolders) {
    plan.pictures.push_back({pictures.front().path, base, false});
    return plan;
  }
  // Which picture first claimed each folder.
  std::map<std::string, std::string> claimed;
  for (const auto& [path, subfolder] : pictures) {
    const std::string name =
        subfolder + std::filesystem::path(path).stem().string();
    const std::string location = AsLocation(base + name);
    const auto [first, inserted] = claimed.emplace(location, path);
    if (!inserted) plan.clashes.emplace_back(path, first->second);
    plan.pictures.push_back({path, location, true});
  }
  return plan;
}

}  // namespace pelorine
