#pragma once

#include <string>

namespace pelorine {

// Why the picture named on the command line will show nothing ("cannot be
// read: No such file or directory", "not a picture of a kind Pelorine
// reads"), or nothing when the file holds a picture of a kind Pelorine
// reads. The window opens all the same; this is only for telling the user.
std::string WhyNoPictureShows(const std::string& path);

}  // namespace pelorine
