#pragma once

#include <string>
#include <vector>

#include "picture_inputs.h"

namespace pelorine {

// Where one picture's tiles go.
struct PlannedPicture {
  std::string path;  // as the user gave it
  // The tiles' folder, ending in "/", or empty for the current folder.
  std::string location;
  // Whether the folder is made for this picture and may have to be created.
  bool own_folder = false;
};

struct OutputPlan {
  std::vector<PlannedPicture> pictures;
  // Pictures whose tiles would land in the same folder as an earlier
  // picture's: each pair is (the later picture, the earlier one).
  std::vector<std::pair<std::string, std::string>> clashes;
};

// The folder every picture's tiles go to: `output` itself for a single
// picture, unless `subfolders` is asked for; otherwise
// `output`/SUBFOLDER/NAME/, NAME being the picture's file name without its
// last extension and SUBFOLDER where a folder argument's search found it. An
// empty `output` is the current folder.
OutputPlan PlanOutput(const std::vector<PictureInput>& pictures,
                      const std::string& output, bool subfolders);

}  // namespace pelorine
