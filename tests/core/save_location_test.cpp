/*
 * Checks that SaveLocation keeps a chosen folder with exactly one trailing separator, even when
 * the same folder is chosen twice. It also checks that choosing an empty string leaves any earlier
 * choice in place, and that Release clears the choice.
 */
#include "tiles/save_location.h"

#include <gtest/gtest.h>

namespace pelorine {
namespace {

TEST(SaveLocation, FolderGetsExactlyOneTrailingSeparator) {
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {
      {"/home/ann/pictures", "/home/ann/pictures/"},
      {"/home/ann/pictures/", "/home/ann/pictures/"},
      {"/", "/"},
      {"//", "/"},
  };
  for (const auto& c : cases) {
    SaveLocation location;
    location.Choose(c.folder);
    // Choosing the same folder a second time must not add a second separator, and "//" collapses
    // to "/".
    location.Choose(c.folder);
    EXPECT_EQ(location.path(), c.path) << c.folder;
  }
}

TEST(SaveLocation, CancelKeepsTheChoiceAndReleaseForgetsIt) {
  SaveLocation location;
  EXPECT_FALSE(location.chosen());
  // An empty choice acts as a cancel: it neither sets a choice nor clears one.
  location.Choose("");
  EXPECT_FALSE(location.chosen());
  location.Choose("/tmp");
  location.Choose("");
  EXPECT_EQ(location.path(), "/tmp/");
  location.Release();
  EXPECT_FALSE(location.chosen());
}

}  // namespace
}  // namespace pelorine
