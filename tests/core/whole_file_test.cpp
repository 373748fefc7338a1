/*
 * Exercises ReadWholeFile and WriteWholeFile inside the scratch folder of test::ScratchFolderTest.
 * The read tests check which paths a read accepts and the errno it gives for the rest. The write
 * tests check that a write creates or replaces a target whole, keeps a replaced target's
 * permissions, refuses targets it may not replace, and leaves no temporary file even when it fails
 * midway. ErrorOf reduces either outcome to its errno, or 0. Names lists the folder, so any
 * leftover file fails the comparison. Tests that change process-wide state (umask, RLIMIT_FSIZE,
 * the SIGXFSZ handler) restore it right after the calls under test, before the checks.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "io/read_whole_file.h"
#include "io/write_whole_file.h"
#include "scratch_folder_test.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;

// Holds the bytes 0, 1, ..., 255 repeating over 1000 bytes, so a truncated, padded or shifted copy
// differs from the original.
const std::vector<uint8_t> kPicture = [] {
  std::vector<uint8_t> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}();

// Each test checks what is left in its folder.
class WholeFileTest : public test::ScratchFolderTest {
 protected:
  std::string PathOf(const std::string& name) const {
    return (folder_ / name).string();
  }
  // The chmod runs after creation, so the file ends up with exactly `mode` whatever the umask is.
  // An ASSERT failing here ends only this helper, not the calling test.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes,
           mode_t mode = 0644) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0);
  }
  std::vector<uint8_t> Contents(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }
  // lstat reports a symbolic link's own mode rather than its target's. The mask keeps the
  // permission bits and the set-id and sticky bits.
  mode_t PermissionsOf(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(lstat(PathOf(name).c_str(), &status), 0) << name;
    return status.st_mode & 07777;
  }
  // The names in the folder, sorted; a leftover temporary file shows here.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Names() const { return Names(folder_); }
};

// The system's error of a failed read or write, 0 when it succeeded.
template <typename Outcome>
int ErrorOf(const Outcome& outcome) {
  // failure() is read only when the outcome is not ok.
  return outcome.ok() ? 0 : outcome.failure().error;
}

// Each case's make runs just before its read, in order, and uses its own names, so earlier cases
// leave nothing the later ones trip over. EINVAL for the FIFO and for /dev/zero shows that
// non-regular files are refused.
TEST_F(WholeFileTest, ReadsOnlyRegularFilesBelow2GiB) {
  struct ReadCase {
    const char* what;
    // Prepares the case and gives the path to read.
    std::function<std::string()> make;
    std::vector<uint8_t> expected;
    // Why nothing was read, or 0 for a read that succeeded.
    int error;
  };
  const ReadCase cases[] = {
      {"empty path", [] { return std::string(); }, {}, ENOENT},
      {"missing file", [&] { return PathOf("missing"); }, {}, ENOENT},
      {"folder", [&] { return folder_.string(); }, {}, EISDIR},
      {"empty file",
       [&] {
         Put("empty", {});
         return PathOf("empty");
       },
       {},
       0},
      {"FIFO without a writer",
       [&] {
         EXPECT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
         return PathOf("fifo");
       },
       {},
       EINVAL},
      {"character device", [] { return std::string("/dev/zero"); }, {}, EINVAL},
      {"sparse file of exactly 2 GiB",
       [&] {
         Put("huge", {});
         // truncate grows the empty file to 1 << 31 = 2147483648 bytes without writing data. The
         // expected EFBIG shows the size limit is strictly below 2 GiB.
         EXPECT_EQ(truncate(PathOf("huge").c_str(), off_t{1} << 31), 0);
         return PathOf("huge");
       },
       {},
       EFBIG},
      {"picture",
       [&] {
         Put("picture", kPicture);
         return PathOf("picture");
       },
       kPicture, 0},
      {"link to the picture",
       [&] {
         Put("target", kPicture);
         // The link's target is the relative name "target", which resolves inside the scratch
         // folder, and the expected kPicture shows that the read follows the link.
         EXPECT_EQ(symlink("target", PathOf("link").c_str()), 0);
         return PathOf("link");
       },
       kPicture, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    const FileResult<std::vector<uint8_t>> read = ReadWholeFile(path);
    EXPECT_EQ(ErrorOf(read), c.error);
    // Contents are compared only for a read that succeeded.
    if (read) {
      EXPECT_EQ(*read, c.expected);
    }
  }
}

TEST_F(WholeFileTest, ReadGivesNothingForAFileItMayNotRead) {
  // Root bypasses permission checks, so a mode-0200 (owner write only) file would still be
  // readable.
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  Put("secret", kPicture, 0200);
  EXPECT_EQ(ErrorOf(ReadWholeFile(PathOf("secret"))), EACCES);
}

TEST_F(WholeFileTest, WriteCreatesANewFileAsAPlainCreateWould) {
  // Umask 027 clears group write and every bit for others. The expected 0640 equals 0666 & ~027,
  // so the new file gets the ordinary create mode. The umask is restored before any assertion can
  // return early.
  const mode_t previous = umask(027);
  const FileStatus written = WriteWholeFile(PathOf("new.bmp"), kPicture);
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(Contents("new.bmp"), kPicture);
  EXPECT_EQ(PermissionsOf("new.bmp"), 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"new.bmp"});
}

TEST_F(WholeFileTest, WriteReplacesATargetAndKeepsItsPermissions) {
  // Each round recreates old.bmp with 5000 bytes and mode 0604. The 1000-byte result shows that no
  // tail of the longer old file survives, that the mode carries over, and that no temporary file
  // is left.
  for (FlushToDisk flush : {FlushToDisk::kYes, FlushToDisk::kNo}) {
    SCOPED_TRACE(flush == FlushToDisk::kYes ? "flushed" : "not flushed");
    Put("old.bmp", std::vector<uint8_t>(5000, 7), 0604);
    ASSERT_TRUE(WriteWholeFile(PathOf("old.bmp"), kPicture, flush));
    EXPECT_EQ(Contents("old.bmp"), kPicture);
    EXPECT_EQ(PermissionsOf("old.bmp"), 0604u);
    EXPECT_EQ(Names(), std::vector<std::string>{"old.bmp"});
  }
}

TEST_F(WholeFileTest, WriteOfNoBytesGivesAnEmptyFile) {
  Put("old.bmp", kPicture);
  // An empty byte vector replaces the target with an empty file rather than leaving the old
  // contents.
  ASSERT_TRUE(WriteWholeFile(PathOf("old.bmp"), {}));
  EXPECT_TRUE(Contents("old.bmp").empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"old.bmp"});
}

TEST_F(WholeFileTest, WriteLeavesATargetItMayNotReplaceUntouched) {
  // Read-only files stay read-only also for root, who could write them.
  Put("read_only.bmp", kPicture, 0444);
  // Mode 0466 lets group and others write but not the owner; the expected EACCES shows the write
  // refuses it like the plainly read-only file.
  Put("owner_read_only.bmp", kPicture, 0466);
  fs::create_directory(PathOf("folder.bmp"));
  Put("target.bmp", kPicture);
  ASSERT_EQ(symlink("target.bmp", PathOf("link.bmp").c_str()), 0);
  const struct {
    const char* name;
    int error;
  } refusals[] = {
      {"read_only.bmp", EACCES},
      {"owner_read_only.bmp", EACCES},
      {"folder.bmp", EISDIR},
      {"link.bmp", EEXIST},
  };
  for (const auto& [name, error] : refusals) {
    SCOPED_TRACE(name);
    // A symbolic link target is refused with EEXIST rather than written through, which the checks
    // below confirm by finding target.bmp unchanged.
    EXPECT_EQ(ErrorOf(WriteWholeFile(PathOf(name), kPicture)), error);
  }
  EXPECT_EQ(Contents("read_only.bmp"), kPicture);
  EXPECT_EQ(PermissionsOf("read_only.bmp"), 0444u);
  EXPECT_EQ(Contents("owner_read_only.bmp"), kPicture);
  EXPECT_EQ(PermissionsOf("owner_read_only.bmp"), 0466u);
  EXPECT_TRUE(fs::is_empty(PathOf("folder.bmp")));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.bmp")));
  EXPECT_EQ(Contents("target.bmp"), kPicture);
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.bmp", "link.bmp",
                                               "owner_read_only.bmp",
                                               "read_only.bmp", "target.bmp"}));
}

// An empty path and a path in a missing folder both give ENOENT. A trailing slash names the
// scratch folder itself, which gives EISDIR. Nothing is created in any of the three cases.
TEST_F(WholeFileTest, WriteFailsWithoutAFolderToWriteIn) {
  EXPECT_EQ(ErrorOf(WriteWholeFile("", kPicture)), ENOENT);
  EXPECT_EQ(ErrorOf(WriteWholeFile(PathOf("missing/new.bmp"), kPicture)),
            ENOENT);
  EXPECT_EQ(ErrorOf(WriteWholeFile(folder_.string() + "/", kPicture)), EISDIR);
  EXPECT_TRUE(Names().empty());
}

TEST_F(WholeFileTest, WriteFailingMidwayLeavesTheTargetAndNoTemporaryFile) {
  // old.bmp is written before the 100-byte limit is set, so only the writes under test are cut
  // off.
  Put("old.bmp", {9, 9, 9});
  // A file size limit makes the writes fail once the temporary file exists,
  // as a full disk would; SIGXFSZ is ignored so that write reports it.
  rlimit previous_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
  rlimit limit = previous_limit;
  limit.rlim_cur = 100;
  // Left at its default, SIGXFSZ would end the test process at the first write past the limit, so
  // it is ignored to let write fail with EFBIG instead.
  const sighandler_t previous_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const FileStatus replaced = WriteWholeFile(PathOf("old.bmp"), kPicture);
  const FileStatus created = WriteWholeFile(PathOf("new.bmp"), kPicture);
  setrlimit(RLIMIT_FSIZE, &previous_limit);
  signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(ErrorOf(replaced), EFBIG);
  EXPECT_EQ(ErrorOf(created), EFBIG);
  // The 3-byte old content and a folder holding only old.bmp show the failed replace and the
  // failed create both removed their temporary files and left no new.bmp.
  EXPECT_EQ(Contents("old.bmp"), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_EQ(Names(), std::vector<std::string>{"old.bmp"});
}

}  // namespace
}  // namespace pelorine
