// pelorine-split run as a user runs it: arguments in, exit status, messages
// and files out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "codecs/jpeg/jpeg_encoder.h"
#include "command_run.h"
#include "gif_builder.h"
#include "scratch_folder_test.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::FileText;
using test::RunCommand;
using test::RunCommandOnTerminal;

// The last line the program prints after a usage error whose wording the cases below check in
// full.
constexpr char kTryHelp[] = "Try 'pelorine-split --help' for more information.";
// The colours the window's tiles get when no colour option is given.
constexpr Rgb kDefaultFrame = {0x00, 0x00, 0x00};
constexpr Rgb kDefaultBackground = {0xef, 0xef, 0xef};
// The window's names, which -f window keeps.
const std::vector<std::string> kTileNames = {
    "1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"};
// The names of the default PNG files.
const std::vector<std::string> kPngTileNames = {
    "1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png"};

// Gradients and a checkerboard, so that a shifted, mirrored or swapped tile
// shows; `seed` tells pictures apart.
RgbImage PatternPicture(int width, int height, int seed) {
  // Starts from a zero colour; the loops below overwrite every pixel.
  RgbImage picture = MakeFilledImage(width, height, Rgb{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red grows left to right, green top to bottom shifted by `seed` (the uint8_t cast wraps
      // past 255), and blue alternates 20 and 220 in 25-pixel squares; for example, (30, 30) in a
      // 300-wide picture gives red 25 and blue 20.
      picture.set(x, y,
                  {static_cast<uint8_t>(x * 255 / width),
                   static_cast<uint8_t>(y * 255 / height + seed),
                   static_cast<uint8_t>((x / 25 + y / 25) % 2 * 200 + 20)});
    }
  }
  return picture;
}

// A tile file as the window saves it for a picture shown at its own size:
// worked out pixel by pixel from the grid, not with the program's code.
std::string ExpectedOwnSizeTile(const RgbImage& picture, int number, Rgb frame,
                                Rgb background) {
  // Tiles are numbered 1 to 8 across four columns and two rows, so tile 6 is column 1, row 1.
  const int column = (number - 1) % 4;
  const int row = (number - 1) / 4;
  // The one-pixel border keeps the frame colour; only the 98 x 98 inside is filled from the
  // picture.
  RgbImage tile = MakeFilledImage(100, 100, frame);
  for (int y = 1; y < 99; ++y) {
    for (int x = 1; x < 99; ++x) {
      // Tiles step 104 source pixels apart while showing 98 of them, so the six source pixels
      // between neighbouring tiles show in none. For tile 6, tile pixel (1, 1) reads source (104,
      // 104).
      const int source_x = 104 * column + x - 1;
      const int source_y = 104 * row + y - 1;
      // Past the picture's right or bottom edge the tile shows the background; in a 300 x 150
      // picture, tile 6 shows background from tile row 47 down, where the source row reaches 150.
      const bool on_picture =
          source_x < picture.width && source_y < picture.height;
      tile.set(x, y, on_picture ? picture.at(source_x, source_y) : background);
    }
  }
  // The window's tiles are compared as bitmap files, so the expected tile is encoded the same way
  // and returned as a string to compare with FileText.
  const std::vector<uint8_t> bytes = EncodeBitmapFile(tile);
  return {bytes.begin(), bytes.end()};
}

class SplitCommandTest : public test::ScratchFolderTest {
 protected:
  // Makes the parent folders first so that names like "cut/deeper/c.BMP" can be written directly.
  void Put(const std::string& name, const std::string& bytes) {
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  void PutBitmap(const std::string& name, const RgbImage& picture) {
    const std::vector<uint8_t> bytes = EncodeBitmapFile(picture);
    Put(name, {bytes.begin(), bytes.end()});
  }
  // Runs the program at the build-given PELORINE_SPLIT path, with the scratch folder as its
  // working folder.
  CommandResult Run(const std::vector<std::string>& arguments) {
    return RunCommand(PELORINE_SPLIT, arguments, folder_);
  }
  // Every regular file under the folder, as paths relative to it.
  std::vector<std::string> FilesWritten() {
    std::vector<std::string> files;
    // The iterator does not descend into directory symlinks by default, so "linked/a", which leads
    // to "cut", adds no second copy of its files.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      if (entry.is_regular_file()) {
        files.push_back(fs::relative(entry.path(), folder_).string());
      }
    }
    // Sorted, so comparisons do not depend on the order in which the directory is listed.
    std::sort(files.begin(), files.end());
    return files;
  }
};

// A GIF of a few dozen bytes whose one pixel stands on a 16,384 x 16,384
// screen: decoding it takes a gibibyte.
std::vector<uint8_t> GiantGif() {
  // A single 1 x 1 frame uses index 1 of the two-colour global map; the screen size alone makes
  // decoding costly.
  return test::EncodeGif(
      {.screen_width = 16384,
       .screen_height = 16384,
       .global_map = {{0, 0, 0}, {255, 255, 255}},
       .frames = {
           {.width = 1, .height = 1, .indices = std::vector<uint8_t>(1, 1)}}});
}

// The eight default PNG tile paths under `folder`, which must end in "/" or be "" for the scratch
// folder itself.
std::vector<std::string> TilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : kPngTileNames) paths.push_back(folder + name);
  return paths;
}

// getline drops each '\n', and a final newline adds no empty line; sorting makes the result
// independent of the order in which jobs finish.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each case runs the program once on a freshly built folder and checks its exit status, its
// standard error lines and the full set of files afterwards. Status 0 means everything went
// through, 1 means some pictures failed while the others were written, and 2 means a usage error
// or a refusal before anything was written.
TEST_F(SplitCommandTest, RunsEndAsTheirArgumentsSay) {
  const RgbImage picture_a = PatternPicture(300, 150, 0);
  const RgbImage picture_b = PatternPicture(120, 230, 60);
  struct RunCase {
    const char* what;
    std::vector<std::string> arguments;
    int exit_status;
    // The lines on standard error, in any order: with several jobs the
    // pictures finish in any order.
    std::vector<std::string> errors;
    // Besides the pictures themselves.
    std::vector<std::vector<std::string>> files_written;
  };
  // Every file the set-up below creates. Each case expects all of them to remain, besides the
  // tiles it lists.
  const std::vector<std::string> pictures = {
      "a.bmp",           "b.bmp",         "cut/a.bmp",
      "cut/.hidden.bmp", "cut/notes.txt", "cut/deeper/c.BMP",
      "notes.txt",       "...bmp",        "..bmp",
      "2.jpg",           "broken.bmp",    "list.txt",
      "list0",           "cut.jpg",       "giant.gif"};
  // Cases that list no error lines and expect status 2 are usage errors whose wording comes from
  // the option parser; they are checked loosely below.
  const RunCase cases[] = {
      {"one picture, straight into the folder",
       {"-o", "out", "a.bmp"},
       0,
       {},
       {TilesIn("out/")}},
      {"one picture, into a folder that is not there: one line names it",
       {"-o", "gone", "a.bmp"},
       1,
       {"pelorine-split: a.bmp: cannot write into the folder gone/: No such "
        "file or directory"},
       {}},
      {"one picture in a folder of its own",
       {"--subfolders", "-o", "out", "a.bmp"},
       0,
       {},
       {TilesIn("out/a/")}},
      {"several pictures, a folder each, made with its parents",
       {"-o", "deep/out", "a.bmp", "b.bmp"},
       0,
       {},
       {TilesIn("deep/out/a/"), TilesIn("deep/out/b/")}},
      {"the current folder by default", {"a.bmp"}, 0, {}, {TilesIn("")}},
      {"a name of dots would lead above the output folder: refused",
       {"-o", "out", "--subfolders", "...bmp"},
       2,
       {"pelorine-split: ...bmp: its name gives no folder name for its tiles "
        "(\"..\")",
        "pelorine-split: nothing written"},
       {}},
      {"a name of dots would put tiles loose in the output folder: refused",
       {"-o", "out", "a.bmp", "..bmp"},
       2,
       {"pelorine-split: ..bmp: its name gives no folder name for its tiles "
        "(\".\")",
        "pelorine-split: nothing written"},
       {}},
      {"a tile never replaces a picture of the batch",
       {"-f", "window", "2.jpg"},
       1,
       {"pelorine-split: 2.jpg: cannot write 2.jpg: it would replace 2.jpg, "
        "a picture of this batch"},
       {{"1.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"}}},
      {"nor one the output folder reaches by another path",
       {"-f", "window", "-o", "cut/..", "2.jpg"},
       1,
       {"pelorine-split: 2.jpg: cannot write 2.jpg: it would replace 2.jpg, "
        "a picture of this batch"},
       {{"1.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"}}},
      {"a symbolic link where a picture's folder goes is not followed",
       {"-o", "linked", "a.bmp", "b.bmp"},
       1,
       {"pelorine-split: a.bmp: cannot write into the folder linked/a/: it "
        "is a symbolic link"},
       {TilesIn("linked/b/")}},
      {"control characters in a name are shown escaped, on one line",
       {"-o", "out", "fake\npelorine-split: \x1b[2Jb.bmp"},
       1,
       {"pelorine-split: fake\\npelorine-split: \\x1b[2Jb.bmp: cannot be "
        "read: No such file or directory"},
       {}},
      {"same name twice: refused before anything is written",
       {"-o", "out", "b.bmp", "a.bmp", "cut/a.bmp"},
       2,
       {"pelorine-split: cut/a.bmp: same name as a.bmp: their tiles would go "
        "to one folder",
        "pelorine-split: nothing written"},
       {}},
      {"a text file and a broken picture among good pictures",
       {"-o", "out", "a.bmp", "notes.txt", "broken.bmp", "missing.jpg",
        "b.bmp"},
       1,
       {"pelorine-split: notes.txt: not a picture of a kind Pelorine reads",
        "pelorine-split: broken.bmp: Windows bitmap data cut short",
        "pelorine-split: missing.jpg: cannot be read: No such file or "
        "directory"},
       {TilesIn("out/a/"), TilesIn("out/b/")}},
      {"a JPEG cut short: its tiles as far as it goes, and one warning",
       {"-o", "out", "cut.jpg"},
       0,
       {"pelorine-split: cut.jpg: warning: JPEG data cut short"},
       {TilesIn("out/")}},
      {"a folder: the pictures in it, hidden files and others skipped",
       {"-o", "out", "cut"},
       0,
       {},
       {TilesIn("out/")}},
      {"a folder and its subfolders, mirrored inside the output folder",
       {"-r", "-o", "out", "cut/"},
       0,
       {},
       {TilesIn("out/a/"), TilesIn("out/deeper/c/")}},
      {"a folder that is not there",
       {"-o", "out", "gone/"},
       1,
       {"pelorine-split: gone/: cannot be read: No such file or directory"},
       {}},
      {"names from a list, one a line",
       {"--files-from", "list.txt", "-o", "out"},
       0,
       {},
       {TilesIn("out/a/"), TilesIn("out/c/")}},
      {"names from a list, NUL-separated, after the arguments",
       {"-0", "--files-from", "list0", "-o", "out", "b.bmp"},
       0,
       {},
       {TilesIn("out/b/"), TilesIn("out/a/"), TilesIn("out/c/")}},
      {"a list that is not there",
       {"--files-from", "gone.txt", "-o", "out"},
       2,
       {"pelorine-split: gone.txt: cannot be read: No such file or directory",
        "pelorine-split: nothing written"},
       {}},
      {"a folder below a regular file: nothing can be written",
       {"-o", "notes.txt/out", "a.bmp"},
       1,
       {"pelorine-split: a.bmp: cannot write into the folder notes.txt/out/: "
        "Not a directory"},
       {}},
      {"folders below a regular file cannot be made",
       {"-o", "notes.txt", "a.bmp", "b.bmp"},
       1,
       {"pelorine-split: a.bmp: cannot create the folder notes.txt/a/: Not "
        "a directory",
        "pelorine-split: b.bmp: cannot create the folder notes.txt/b/: Not "
        "a directory"},
       {}},
      {"no picture", {"-o", "out"}, 2, {}, {}},
      {"unknown option", {"--sideways", "a.bmp"}, 2, {}, {}},
      {"bad colour", {"--frame-colour", "black", "a.bmp"}, 2, {}, {}},
      {"colour without its hash",
       {"--background-colour", "efefef", "a.bmp"},
       2,
       {},
       {}},
      {"unknown mode", {"--mode", "stretch", "a.bmp"}, 2, {}, {}},
      {"unknown format", {"--format", "gif", "a.bmp"}, 2, {}, {}},
      {"quality out of range", {"--quality", "0", "a.bmp"}, 2, {}, {}},
      {"no jobs", {"-j", "0", "a.bmp"}, 2, {}, {}},
      {"cells of several pictures, a folder each",
       {"-m", "cells", "--grid", "2x1", "-o", "out", "a.bmp", "b.bmp"},
       0,
       {},
       {{"out/a/1.png", "out/a/2.png"}, {"out/b/1.png", "out/b/2.png"}}},
      {"a picture that holds no whole cell",
       {"-m", "cells", "--cell-size", "400x10", "-o", "out", "a.bmp"},
       1,
       {"pelorine-split: a.bmp: a picture of 300 x 150 holds no whole cell "
        "of 400 x 10"},
       {}},
      {"a picture too small for its grid",
       {"-m", "cells", "--grid", "64x64", "--gap", "3", "-o", "out", "a.bmp"},
       1,
       {"pelorine-split: a.bmp: a picture of 300 x 150 is too small for 64 "
        "x 64 cells"},
       {}},
      {"a grid beyond 64", {"--grid", "65x1", "a.bmp"}, 2, {}, {}},
      {"a grid that is not CxR", {"--grid", "3", "a.bmp"}, 2, {}, {}},
      {"an empty grid", {"-m", "cells", "--grid", "0x2", "a.bmp"}, 2, {}, {}},
      {"a cell size outside cells", {"--cell-size", "8x8", "a.bmp"}, 2, {}, {}},
      {"a tile size in cells",
       {"-m", "cells", "--tile-size", "50", "a.bmp"},
       2,
       {},
       {}},
      {"a grid and a cell size",
       {"-m", "cells", "--grid", "2x2", "--cell-size", "8x8", "a.bmp"},
       2,
       {},
       {}},
      {"square cells of a given size",
       {"-m", "cells", "--cell-size", "8x8", "--square", "a.bmp"},
       2,
       {},
       {}},
      {"a frame that leaves nothing of the tile",
       {"--tile-size", "10", "--frame", "5", "a.bmp"},
       2,
       {},
       {}},
      {"a preview beyond the picture limits",
       {"--grid", "64x64", "--tile-size", "2000", "a.bmp"},
       2,
       {},
       {}},
      {"the window's files of cells",
       {"-m", "cells", "-f", "window", "a.bmp"},
       2,
       {},
       {}},
      {"a negative gap", {"--gap", "-1", "a.bmp"}, 2, {}, {}},
      {"names from a template, in folders it names",
       {"-m", "cells", "--grid", "2x1", "--name", "{stem}/{row}-{col:02}.{ext}",
        "-o", "out", "a.bmp"},
       0,
       {},
       {{"out/a/1-01.png", "out/a/1-02.png"}}},
      {"a template that climbs out of the folder",
       {"--name", "{stem}/../../{n}.{ext}", "-o", "out", "a.bmp"},
       2,
       {},
       {}},
      {"an absolute template", {"--name", "/tmp/{n}.png", "a.bmp"}, 2, {}, {}},
      {"a template with an unknown field",
       {"--name", "{size}.png", "a.bmp"},
       2,
       {},
       {}},
      {"a template that names every tile alike",
       {"--name", "tile.{ext}", "-o", "out", "a.bmp"},
       2,
       {"pelorine-split: a.bmp: would write out/tile.png twice",
        "pelorine-split: nothing written"},
       {}},
      {"jobs that are no number",
       {"-j", "abc", "a.bmp"},
       2,
       {"pelorine-split: --jobs: not a number: abc", kTryHelp},
       {}},
      {"unknown option named as such",
       {"-x", "a.bmp"},
       2,
       {"pelorine-split: unknown option -x", kTryHelp},
       {}},
      {"an empty output folder",
       {"-o", "", "a.bmp"},
       2,
       {"pelorine-split: --output: an empty value names nothing", kTryHelp},
       {}},
      {"an empty value after = does not take the next argument",
       {"--output=", "a.bmp", "b.bmp"},
       2,
       {"pelorine-split: --output=: an empty value names nothing", kTryHelp},
       {}},
      {"nor for a colour",
       {"--frame-colour=", "#ff0000", "a.bmp"},
       2,
       {"pelorine-split: --frame-colour=: an empty value names nothing",
        kTryHelp},
       {}},
      {"a picture that alone needs more memory than allowed fails with its "
       "need; the others go through",
       {"--memory", "256M", "-o", "out", "a.bmp", "giant.gif", "b.bmp"},
       1,
       {"pelorine-split: giant.gif: needs 1.1 GiB of memory, more than "
        "--memory allows (256 MiB)"},
       {TilesIn("out/a/"), TilesIn("out/b/")}},
      {"the same for cells",
       {"-m", "cells", "--grid", "2x1", "--memory", "300MiB", "-o", "out",
        "giant.gif", "a.bmp"},
       1,
       {"pelorine-split: giant.gif: needs 4.1 GiB of memory, more than "
        "--memory allows (300 MiB)"},
       {{"out/a/1.png", "out/a/2.png"}}},
      {"memory in bytes",
       {"--memory", "1073741824", "a.bmp"},
       0,
       {},
       {TilesIn("")}},
      {"no memory",
       {"--memory", "0K", "a.bmp"},
       2,
       {"pelorine-split: --memory: no memory leaves no room for a picture: 0K",
        kTryHelp},
       {}},
      {"an empty memory size",
       {"--memory", "", "a.bmp"},
       2,
       {"pelorine-split: --memory: an empty value names nothing", kTryHelp},
       {}},
      {"a memory size of no known unit",
       {"--memory", "512MB", "a.bmp"},
       2,
       {"pelorine-split: --memory: not an amount of memory (bytes, or with K, "
        "M or G): 512MB",
        kTryHelp},
       {}},
      {"a memory size that is no number",
       {"--memory=lots", "a.bmp"},
       2,
       {"pelorine-split: --memory: not an amount of memory (bytes, or with K, "
        "M or G): lots",
        kTryHelp},
       {}},
      {"a memory size beyond 64 bits",
       {"--memory", "18446744073709551616", "a.bmp"},
       2,
       {"pelorine-split: --memory: more than 16 EiB: 18446744073709551616",
        kTryHelp},
       {}},
      {"nor once multiplied",
       {"--memory", "17179869184g", "a.bmp"},
       2,
       {"pelorine-split: --memory: more than 16 EiB: 17179869184g", kTryHelp},
       {}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the fixture's folder so that no case sees another case's tiles.
    TearDown();
    SetUp();
    PutBitmap("a.bmp", picture_a);
    PutBitmap("b.bmp", picture_b);
    PutBitmap("cut/a.bmp", picture_b);
    PutBitmap("cut/.hidden.bmp", picture_b);
    PutBitmap("cut/deeper/c.BMP", picture_a);
    Put("cut/notes.txt", "Not a picture\n");
    Put("list.txt", "a.bmp\ncut/deeper/c.BMP\n");
    // The explicit length of 23 is needed ("a.bmp" and its NUL make 6, the second name and its NUL
    // make 17); otherwise the string would end at the first NUL.
    Put("list0", std::string("a.bmp\0cut/deeper/c.BMP\0", 23));
    PutBitmap("...bmp", picture_a);
    PutBitmap("..bmp", picture_a);
    // A picture named like a tile.
    PutBitmap("2.jpg", picture_b);
    Put("notes.txt", "Tiles for the album\n");
    // Starts like a Windows bitmap but holds too little data, which the "broken.bmp" case expects
    // to be reported as cut short.
    Put("broken.bmp", "BM" + std::string(60, '\x7f'));
    // Half of a JPEG ends inside its picture data.
    const std::vector<uint8_t> jpeg = EncodeJpegFile(picture_a, 90);
    Put("cut.jpg", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2});
    // A file of a few dozen bytes that declares a 16,384 x 16,384 screen.
    const std::vector<uint8_t> giant = GiantGif();
    Put("giant.gif", {giant.begin(), giant.end()});
    // A folder to write into; it holds no file, so it is not listed.
    fs::create_directory(folder_ / "out");
    // A picture's folder that leads elsewhere.
    fs::create_directory(folder_ / "linked");
    // The link target is resolved from "linked/", so "linked/a" leads to "cut". The symbolic-link
    // case expects a.bmp's tiles to be refused there while b.bmp's still go to "linked/b/".
    fs::create_directory_symlink("../cut", folder_ / "linked/a");
    const CommandResult result = Run(c.arguments);
    EXPECT_EQ(result.exit_status, c.exit_status);
    // No case prints to standard output, including those with no output folder.
    EXPECT_EQ(result.out, "");
    // An exact wording is checked only where the case gives one. Otherwise the message must begin
    // with the program's name (rfind at position 0 tests for a prefix) and mention --help.
    if (c.exit_status == 2 && c.errors.empty()) {
      // Bad usage: CLI11 words the reason; the line names the program and
      // points at the help.
      EXPECT_EQ(result.err.rfind("pelorine-split: ", 0), 0u) << result.err;
      EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    } else {
      // Both sides are sorted, because with several jobs the lines arrive in any order.
      std::vector<std::string> errors = c.errors;
      std::sort(errors.begin(), errors.end());
      EXPECT_EQ(SortedLines(result.err), errors);
    }
    std::vector<std::string> expected = pictures;
    for (const auto& files : c.files_written) {
      expected.insert(expected.end(), files.begin(), files.end());
    }
    // A tile may replace a picture file of the set-up.
    std::sort(expected.begin(), expected.end());
    // A name listed both as a set-up file and as a tile is kept only once, since the file on disk
    // exists only once.
    expected.erase(std::unique(expected.begin(), expected.end()),
                   expected.end());
    EXPECT_EQ(FilesWritten(), expected);
  }
}

// Cells of 100 x 100 fit 3 x 1 times into the 300 x 150 picture and 1 x 2 times into the 120 x 230
// one, which gives the five names listed. The missing picture alone makes the status 1.
TEST_F(SplitCommandTest, ADryRunListsTheFilesAndWritesNothing) {
  PutBitmap("a.bmp", PatternPicture(300, 150, 0));
  PutBitmap("b.bmp", PatternPicture(120, 230, 60));
  const CommandResult result =
      Run({"--dry-run", "-m", "cells", "--cell-size", "100x100", "--name",
           "{n:02}.{ext}", "-o", "out", "a.bmp", "b.bmp", "gone.png"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            "out/a/01.png\nout/a/02.png\nout/a/03.png\nout/b/01.png\n"
            "out/b/02.png\n");
  EXPECT_EQ(result.err,
            "pelorine-split: gone.png: cannot be read: No such file or "
            "directory\n");
  // Only the two pictures remain, so the dry run created no tile.
  EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

// Each case writes into the scratch folder itself (-o .), replacing the previous case's tiles. The
// hexadecimal digits are accepted in either case, as "#12a4Fe" shows.
TEST_F(SplitCommandTest, OwnSizeTilesAreTheWindowsFilesByteForByte) {
  const RgbImage picture = PatternPicture(300, 150, 0);
  PutBitmap("gradient.bmp", picture);
  const struct {
    std::vector<std::string> colours;
    Rgb frame;
    Rgb background;
  } cases[] = {
      {{}, kDefaultFrame, kDefaultBackground},
      {{"--frame-colour", "#12a4Fe", "--background-colour", "#FEDCBA"},
       {0x12, 0xa4, 0xfe},
       {0xfe, 0xdc, 0xba}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-o",  ".",  "-m",
                                          "own", "-f", "window"};
    arguments.insert(arguments.end(), c.colours.begin(), c.colours.end());
    arguments.push_back("gradient.bmp");
    const CommandResult result = Run(arguments);
    // ASSERT stops this case, because tiles from a failed run would make eight misleading
    // mismatches.
    ASSERT_EQ(result.exit_status, 0) << result.err;
    for (int number = 1; number <= 8; ++number) {
      SCOPED_TRACE(number);
      // Compares whole files, so header, frame, background and every pixel must match.
      EXPECT_EQ(FileText(folder_ / kTileNames[number - 1]),
                ExpectedOwnSizeTile(picture, number, c.frame, c.background));
    }
  }
}

TEST_F(SplitCommandTest, FitModeCentresAShrunkPicture) {
  // 1000 x 1000 is shown 202 x 202 at (104, 0): the middle two columns of
  // tiles show the picture, the outer ones only the background.
  PutBitmap("square.bmp", MakeFilledImage(1000, 1000, {200, 10, 20}));
  const CommandResult result =
      Run({"--mode", "fit", "-f", "window", "square.bmp"});
  // Without -o the tiles go into the scratch folder, under the window's names.
  ASSERT_EQ(result.exit_status, 0) << result.err;
  // A 1 x 1 picture of the background colour: ExpectedOwnSizeTile then gives a tile that is
  // background everywhere inside its frame, whatever the tile's number.
  const RgbImage background_only = MakeFilledImage(1, 1, kDefaultBackground);
  for (int number = 1; number <= 8; ++number) {
    SCOPED_TRACE(number);
    const int column = (number - 1) % 4;
    const bool shows_picture = column == 1 || column == 2;
    const std::string tile = FileText(folder_ / kTileNames[number - 1]);
    // 54 bytes of bitmap header plus 100 rows of 300 bytes; 100 pixels of 3 bytes fill a row
    // exactly, so no row padding is added.
    ASSERT_EQ(tile.size(), 30054u);
    // The centre pixel, stored bottom-up as blue, green, red.
    const size_t centre = 54 + 49 * 300 + 50 * 3;
    const Rgb shown = {static_cast<uint8_t>(tile[centre + 2]),
                       static_cast<uint8_t>(tile[centre + 1]),
                       static_cast<uint8_t>(tile[centre])};
    const Rgb expected = shows_picture ? Rgb{200, 10, 20} : kDefaultBackground;
    EXPECT_EQ(shown, expected);
    // Outer tiles must show nothing of the picture at all, not just at their centre.
    if (!shows_picture) {
      EXPECT_EQ(tile, ExpectedOwnSizeTile(background_only, number,
                                          kDefaultFrame, kDefaultBackground));
    }
  }
}

// The pixels of a 100 x 100 tile, top row first, R G B: from a bitmap tile
// file, or from the PPM a decoder prints.
std::string PixelsOfBitmapTile(const std::string& file) {
  std::string pixels;
  // Starting from the last stored row returns the top row first, matching the order of a PPM's
  // pixels.
  for (int y = 99; y >= 0; --y) {
    for (int x = 0; x < 100; ++x) {
      const size_t at = 54 + static_cast<size_t>(y) * 300 + x * 3;
      // Reorders the stored blue, green and red into red, green and blue.
      pixels += {file[at + 2], file[at + 1], file[at]};
    }
  }
  return pixels;
}

// Runs an independent decoder that prints a binary PPM and gives its pixels.
std::string PixelsDecodedBy(const std::string& decoder, const fs::path& file) {
  // The path is quoted for the shell that popen starts; the paths used here hold no quote.
  const std::string command = decoder + " '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string ppm;
  char buffer[4096];
  // Reads until end of file, so the decoder's whole output is kept.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    ppm.append(buffer, n);
  }
  pclose(pipe);
  const std::string header = "P6\n100 100\n255\n";
  // Any other output, such as nothing at all when the decoder is missing, becomes a message that
  // fails the comparison and shows what came out.
  if (ppm.rfind(header, 0) != 0) return "not a 100 x 100 PPM: " + ppm;
  return ppm.substr(header.size());
}

// The same picture is split three times into folders named after the format. The window's bitmap
// tiles are the reference: PNG tiles must decode to exactly the same pixels, and JPEG tiles to
// nearly the same.
TEST_F(SplitCommandTest, PngAndJpegTilesDecodeToTheBitmapTiles) {
  PutBitmap("photo.bmp", PatternPicture(410, 202, 30));
  for (const char* format : {"window", "png", "jpeg"}) {
    const CommandResult result =
        Run({"-f", format, "--subfolders", "-o", format, "photo.bmp"});
    ASSERT_EQ(result.exit_status, 0) << format << ": " << result.err;
  }
  for (int number = 1; number <= 8; ++number) {
    SCOPED_TRACE(number);
    const std::string name = std::to_string(number);
    const std::string expected = PixelsOfBitmapTile(
        FileText(folder_ / "window/photo" / (name + ".jpg")));
    EXPECT_EQ(
        PixelsDecodedBy("pngtopnm", folder_ / "png/photo" / (name + ".png")),
        expected);
    const fs::path jpeg = folder_ / "jpeg/photo" / (name + ".jpg");
    // Every JPEG file begins with the start-of-image marker FF D8.
    EXPECT_EQ(FileText(jpeg).substr(0, 2), "\xFF\xD8");
    const std::string decoded = PixelsDecodedBy("djpeg -pnm", jpeg);
    // ASSERT, because the loop below indexes `decoded` at every position of `expected`.
    ASSERT_EQ(decoded.size(), expected.size()) << decoded.substr(0, 80);
    // Quality 90 keeps every channel close on average, though halving the
    // chroma resolution smears the frame line and the checkerboard's edges;
    // another tile's pixels would be off by 30 and more.
    double total_difference = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      total_difference += std::abs(static_cast<uint8_t>(decoded[i]) -
                                   static_cast<uint8_t>(expected[i]));
    }
    // The mean absolute difference per colour byte.
    EXPECT_LT(total_difference / expected.size(), 12.0);
  }
  // Nothing but the eight tiles.
  for (const char* folder : {"png/photo", "jpeg/photo"}) {
    // Exactly eight entries, so no temporary or extra file remains beside the tiles.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / folder),
                            fs::directory_iterator()),
              8);
  }
}

// Only the owner may read "3.jpg", so that tile cannot be written. The run reports that one tile,
// writes the other seven and exits with 1.
TEST_F(SplitCommandTest, AReadOnlyTileIsReportedAndTheOthersWritten) {
  PutBitmap("a.bmp", PatternPicture(300, 150, 0));
  Put("3.jpg", "keep me");
  fs::permissions(folder_ / "3.jpg", fs::perms::owner_read);
  const CommandResult result = Run({"-f", "window", "a.bmp"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "pelorine-split: a.bmp: cannot write 3.jpg: Permission denied\n");
  // The read-only file keeps its content; nothing was written over it.
  EXPECT_EQ(FileText(folder_ / "3.jpg"), "keep me");
  for (const std::string& name : kTileNames) {
    if (name != "3.jpg") {
      // The size of a 100 x 100 bitmap tile.
      EXPECT_EQ(fs::file_size(folder_ / name), 30054u);
    }
  }
}

// What a terminal shows after printing `output`: a carriage return moves
// back to the start of the line, later characters overwrite earlier ones.
// Trailing blanks are dropped.
std::vector<std::string> ScreenLines(const std::string& output) {
  // Starts with one empty line, and each '\n' opens another, so output ending in "\r\n" ends in an
  // empty line.
  std::vector<std::string> lines(1);
  size_t column = 0;
  for (const char c : output) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& line = lines.back();
      // Overwrites inside the line and appends past its end; for example, "abc\rX" shows "Xbc".
      if (column < line.size()) {
        line[column] = c;
      } else {
        line += c;
      }
      ++column;
    }
  }
  for (std::string& line : lines) {
    // If a line is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
  }
  return lines;
}

// With -j 1 the four pictures, notes.txt among them, are handled in order, so fixed counts such as
// 2/4 must appear in the progress drawn on standard error.
TEST_F(SplitCommandTest, ProgressShowsOnATerminalOnlyAndLeavesNothing) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    PutBitmap(name, PatternPicture(300, 150, 0));
  }
  Put("notes.txt", "Tiles for the album\n");
  const std::vector<std::string> pictures = {"-j",    "1",         "a.bmp",
                                             "b.bmp", "notes.txt", "c.bmp"};
  const std::string error =
      "pelorine-split: notes.txt: not a picture of a kind Pelorine reads";

  // Narrower than the line with its figures, which the error line's redraw
  // shows.
  constexpr size_t kColumns = 30;
  const CommandResult shown =
      RunCommandOnTerminal(PELORINE_SPLIT, pictures, folder_, kColumns);
  EXPECT_EQ(shown.exit_status, 1);
  // Each drawing begins with a carriage return, so it overwrites the line it replaces.
  EXPECT_NE(shown.err.find("\r0/4 pictures"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("\r2/4 pictures, "), std::string::npos) << shown.err;
  // A drawing that filled the line would wrap, and leave a line behind at
  // every redraw.
  std::istringstream drawings(shown.err);
  // Splits the output into drawings at each carriage return. Every drawing except the one that
  // begins with the error line must stay narrower than the terminal.
  for (std::string drawing; std::getline(drawings, drawing, '\r');) {
    if (drawing.rfind(error, 0) != 0) {
      EXPECT_LT(drawing.size(), kColumns) << drawing;
    }
  }
  // The error line stands whole on its own line, and the progress line is
  // wiped at the end.
  EXPECT_EQ(ScreenLines(shown.err), (std::vector<std::string>{error, ""}))
      << shown.err;

  // The same run with --quiet, on a terminal of no known width.
  std::vector<std::string> quiet_run = pictures;
  quiet_run.insert(quiet_run.begin(), "--quiet");
  const CommandResult quiet =
      RunCommandOnTerminal(PELORINE_SPLIT, quiet_run, folder_);
  EXPECT_EQ(quiet.exit_status, 1);
  // Only the error line, with the "\r\n" ending a terminal sends for "\n".
  EXPECT_EQ(quiet.err, error + "\r\n");

  // Not a terminal: errors only, as in every other run here.
  const CommandResult piped = Run(pictures);
  // Without a terminal the line ends in a plain "\n".
  EXPECT_EQ(piped.err, error + "\n");
}

// Memory the system refuses, whatever --memory allows, is named as such.
TEST_F(SplitCommandTest, OutOfMemoryIsReportedAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
  // The address-space limit below would stop a sanitized build before it gets to the picture.
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any "
                  "limit on it leaves";
#endif
  const std::vector<uint8_t> giant = GiantGif();
  Put("giant.gif", {giant.begin(), giant.end()});
  PutBitmap("a.bmp", PatternPicture(300, 150, 0));
  // Half a gibibyte of address space for the program, libraries and all.
  const CommandResult result = RunCommand(
      "/bin/sh",
      {"-c", "ulimit -v 524288 && exec \"$0\" \"$@\"", PELORINE_SPLIT,
       "--memory", "64G", "-o", "out", "giant.gif", "a.bmp"},
      folder_);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "pelorine-split: giant.gif: out of memory\n");
  // The other picture still gets its tiles; with two pictures they go into a folder of their own.
  EXPECT_TRUE(fs::exists(folder_ / "out/a/1.png"));
}

TEST_F(SplitCommandTest, HelpAndVersionGoToStandardOutput) {
  const CommandResult version = Run({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  // PELORINE_VERSION is joined to the literal at compile time, so the line must match exactly.
  EXPECT_EQ(version.out, "pelorine-split " PELORINE_VERSION "\n");
  EXPECT_EQ(version.err, "");
  for (const char* flag : {"-h", "--help"}) {
    const CommandResult help = Run({flag});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.err, "");
    // Not a terminal: wrapped to 80 columns.
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      // The line is measured without its "\n", which getline drops.
      EXPECT_LE(line.size(), 80u) << line;
    }
    // Each option must be named somewhere in the help text, along with the PICTURE argument.
    for (const char* option :
         {"--mode",      "--grid",     "--cell-size",    "--square",
          "--tile-size", "--gap",      "--frame",        "--orient",
          "--no-orient", "--strip",    "--recursive",    "--files-from",
          "--null",      "--output",   "--subfolders",   "--format",
          "--quality",   "--lossless", "--frame-colour", "--background-colour",
          "--jobs",      "--memory",   "--quiet",        "--help",
          "--version",   "PICTURE"}) {
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
  }
}

}  // namespace
}  // namespace pelorine
