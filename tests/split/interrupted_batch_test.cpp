// pelorine-split interrupted mid-batch: no temporary file may outlive it,
// whether a signal ends it or its output folder is moved away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "command_run.h"
#include "io/write_whole_file.h"
#include "scratch_folder_test.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;

// Enough small pictures that most of the batch's time goes into writing
// tiles, so an interruption often lands while one is in flight.
constexpr int kPictures = 300;

class InterruptedBatchTest : public test::ScratchFolderTest {
 protected:
  void SetUp() override {
    test::ScratchFolderTest::SetUp();
    const std::vector<uint8_t> picture =
        EncodeBitmapFile(MakeFilledImage(8, 8, {40, 90, 200}));
    for (int i = 0; i < kPictures; ++i) {
      arguments_.push_back(std::to_string(i) + ".bmp");
      ASSERT_TRUE(WriteWholeFile((folder_ / arguments_.back()).string(),
                                 picture, FlushToDisk::kNo));
    }
    arguments_.insert(arguments_.begin(), {"-q", "-j", "2", "-o", "out"});
  }

  pid_t Start() {
    const int null_fd = open("/dev/null", O_WRONLY);
    const pid_t child = test::StartCommand(PELORINE_SPLIT, arguments_, folder_,
                                           null_fd, null_fd);
    close(null_fd);
    return child;
  }

  // Temporary tile files left anywhere under the folder.
  std::vector<std::string> LeftBehind() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.front() == '.' && name.find(".jpg.") != std::string::npos) {
        files.push_back(fs::relative(entry.path(), folder_).string());
      }
    }
    return files;
  }

  std::vector<std::string> arguments_;
};

// A few milliseconds more each round, so that the signals land at many
// points of the batch.
std::chrono::milliseconds Delay(int round) {
  return std::chrono::milliseconds(20 + 7 * round);
}

TEST_F(InterruptedBatchTest, ASignalRemovesTheTilesInFlightAndEndsTheRun) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(strsignal(signal_number)) + ", round " +
                   std::to_string(round));
      const pid_t child = Start();
      ASSERT_GT(child, 0);
      std::this_thread::sleep_for(Delay(round));
      kill(child, signal_number);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // Ended by the signal itself, as a shell shows with 128 + its number;
      // a batch that finished first exits normally.
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), signal_number);
      } else {
        EXPECT_TRUE(WIFEXITED(status));
      }
      EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
      fs::remove_all(folder_ / "out");
    }
  }
}

TEST_F(InterruptedBatchTest, AFolderMovedAwayKeepsNoTemporaryFile) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = Start();
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(Delay(round));
    std::error_code ignored;
    fs::rename(folder_ / "out", folder_ / "moved", ignored);
    test::ExitStatusOf(child);
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
    fs::remove_all(folder_ / "out");
    fs::remove_all(folder_ / "moved");
  }
}

}  // namespace
}  // namespace pelorine
