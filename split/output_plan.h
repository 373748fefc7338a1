#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelorine {

// Where one picture's tiles go.
struct PlannedPicture {
  std::string path;  // as the user gave it
  // The folder made for its tiles inside the output folder, as a path
  // relative to it; empty when they go straight into the output folder.
  std::string subfolder;
};

struct OutputPlan {
  std::string folder;  // the output folder, as the user gave it
  std::vector<PlannedPicture> pictures;
  // Pictures that cannot be planned, each with the reason; when there are
  // any, nothing may be written.
  std::vector<std::pair<std::string, std::string>> refusals;
};

// Where every picture's tiles go: `output` itself for a single picture,
// unless `subfolders` is asked for; otherwise `output`/NAME/, NAME being the
// picture's file name without its last extension. Every path the plan gives
// stays inside `output`: a name that would lead elsewhere is refused, and so
// are two pictures whose tiles would share a folder.
OutputPlan PlanOutput(const std::vector<std::string>& pictures,
                      const std::string& output, bool subfolders);

// Whether `relative` is a path made of names of entries (no "." or ".." and
// nothing empty), so that it stays inside whatever folder it is taken in.
bool StaysInside(const std::string& relative);

}  // namespace pelorine
