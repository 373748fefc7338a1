#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "output_plan.h"

namespace pelorine {

// The files a batch splits, known by device and inode, so that no tile
// replaces one of them whatever path leads to it.
class BatchInputs {
 public:
  explicit BatchInputs(const std::vector<PlannedPicture>& pictures);

  // The picture, as the user gave it, that the entry `name` of `folder` is,
  // or nullptr when it is none of them (or not there).
  const std::string* PictureAt(int folder, const std::string& name) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> pictures_;
};

}  // namespace pelorine
