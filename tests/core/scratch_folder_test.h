#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelorine::test {

// Each test gets a fresh folder of its own, removed with all it holds when
// the test ends.
class ScratchFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "pelorine_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!std::filesystem::exists(folder_)) return;
    // Give back write access the tests took away, so all can be removed.
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(folder_)) {
      if (!entry.is_symlink()) chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
};

}  // namespace pelorine::test
