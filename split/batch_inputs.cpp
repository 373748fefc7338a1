#include "batch_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace pelorine {

BatchInputs::BatchInputs(const std::vector<PlannedPicture>& pictures) {
  for (const PlannedPicture& picture : pictures) {
    struct stat status;
    // A picture that cannot be found fails on its own, with its reason.
    if (stat(picture.path.c_str(), &status) == 0) {
      pictures_.emplace(std::pair(status.st_dev, status.st_ino), picture.path);
    }
  }
}

const std::string* BatchInputs::PictureAt(int folder,
                                          const std::string& name) const {
  // A symbolic link in a tile's place is refused anyway, whatever it points
  // to; only the entry itself could be replaced.
  struct stat status;
  if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return nullptr;
  }
  const auto found = pictures_.find({status.st_dev, status.st_ino});
  return found == pictures_.end() ? nullptr : &found->second;
}

}  // namespace pelorine
