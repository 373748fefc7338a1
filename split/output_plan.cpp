/*
 * Decides the folder that each picture's tiles go to, inside the output folder. A lone picture
 * without subfolders writes straight into the output folder. Otherwise each picture gets a folder
 * named after its stem, and stems that do not make a plain folder name, or that repeat an earlier
 * picture's stem, are added to the refusals.
 */
#include "output_plan.h"

#include <filesystem>
#include <map>

namespace pelorine {

// Splits on "/" only: "a/b" passes, while "", "/a", "a/", "a//b" and "../a" fail.
bool StaysInside(const std::string& relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t end = relative.find('/', start);
    const std::string part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

OutputPlan PlanOutput(const std::vector<std::string>& pictures,
                      const std::string& output, bool subfolders) {
  OutputPlan plan;
  plan.folder = output;
  // With no subfolder, no name needs checking.
  if (pictures.size() == 1 && !subfolders) {
    plan.pictures.push_back({pictures.front(), ""});
    return plan;
  }
  // Which picture first claimed each folder.
  std::map<std::string, std::string> claimed;
  for (const std::string& path : pictures) {
    const std::string name = std::filesystem::path(path).stem().string();
    if (!StaysInside(name)) {
      plan.refusals.emplace_back(
          path,
          "its name gives no folder name for its tiles (\"" + name + "\")");
      continue;
    }
    // The first picture to claim a stem keeps it; a later picture with the same stem is refused by
    // name. For example, "a.png" and "a.jpg" both give "a".
    const auto [first, inserted] = claimed.emplace(name, path);
    if (!inserted) {
      plan.refusals.emplace_back(path, "same name as " + first->second +
                                           ": their tiles would go to one "
                                           "folder");
    }
    plan.pictures.push_back({path, name});
  }
  return plan;
}

}  // namespace pelorine
