/*
 * Tests WriteTileFiles, which writes each tile of a set to its own file in a folder given as a
 * path ending in a slash. The file name is the slot number counted from 1, followed by the
 * format's extension. The format's encoder produces the bytes. Writing goes on past a failed tile.
 * Each failure is returned, in slot order, with its file name and a reason: the system's error
 * text, or a fixed message when encoding yields nothing.
 */
#include "tiles/tile_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "scratch_folder_test.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;

// Eight tiles, each in a flat colour of its own.
TileSet DistinctTiles(size_t count = kWindowTileCount) {
  // A tile's red channel is its slot, so every file's contents can be told apart.
  TileSet tiles;
  for (size_t slot = 0; slot < count; ++slot) {
    tiles.push_back(
        MakeFilledImage(100, 100, {static_cast<uint8_t>(slot), 9, 9}));
  }
  return tiles;
}

class TileFilesTest : public test::ScratchFolderTest {
 protected:
  std::string Location() const { return folder_.string() + "/"; }
  // By default this writes bitmaps into the fixture's scratch folder through the window's grid.
  std::vector<TileFileFailure> Write(
      const TileSet& tiles, const TileFileFormat& format = BitmapTileFiles(),
      const TileGrid& grid = kWindowTileGrid) const {
    return WriteTileFiles(tiles, grid, Location(), format);
  }
  std::vector<uint8_t> Contents(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(TileFilesTest, WritesTheWindowsBitmapsUnderTheSlotNumbers) {
  const TileSet tiles = DistinctTiles();
  EXPECT_TRUE(Write(tiles).empty());
  // Slots 0 to 7 become "1" to "8". This format's extension is ".jpg", whatever its encoder
  // writes.
  EXPECT_EQ(Names(),
            (std::set<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg",
                                   "6.jpg", "7.jpg", "8.jpg"}));
  for (size_t slot = 0; slot < tiles.size(); ++slot) {
    SCOPED_TRACE(slot);
    const std::vector<uint8_t> bytes =
        Contents(std::to_string(slot + 1) + ".jpg");
    // 100 x 100 pixels at 3 bytes each is 30000 bytes, and the bitmap headers add 54. Rows of 300
    // bytes need no padding to four bytes.
    EXPECT_EQ(bytes.size(), 30054u);
    EXPECT_EQ(bytes, EncodeBitmapFile(tiles[slot]));
  }
}

TEST_F(TileFilesTest, TheFormatNamesAndEncodesTheFiles) {
  const TileFileFormat format{
      [](const RgbImage& tile) {
        // The encoder writes the first pixel's red, which is the slot, then 42: slot 0 gives {0,
        // 42} and slot 7 gives {7, 42}.
        return std::vector<uint8_t>{tile.at(0, 0).red, 42};
      },
      ".png", FlushToDisk::kNo};
  EXPECT_TRUE(Write(DistinctTiles(), format).empty());
  EXPECT_EQ(Names().size(), 8u);
  EXPECT_EQ(Contents("1.png"), (std::vector<uint8_t>{0, 42}));
  EXPECT_EQ(Contents("8.png"), (std::vector<uint8_t>{7, 42}));
}

TEST_F(TileFilesTest, EveryTileIsAttemptedAndEachFailureSaysWhy) {
  // A read-only "3.jpg" stays, also for root.
  std::ofstream(folder_ / "3.jpg") << "old";
  ASSERT_EQ(chmod((folder_ / "3.jpg").c_str(), 0444), 0);
  TileSet tiles = DistinctTiles();
  // An empty image gives the encoder nothing to encode.
  tiles[5] = {};  // nothing to encode
  const std::vector<TileFileFailure> failures = Write(tiles);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].file_name, "3.jpg");
  EXPECT_EQ(failures[0].reason, "Permission denied");
  EXPECT_EQ(failures[1].file_name, "6.jpg");
  EXPECT_EQ(failures[1].reason, "Tile could not be encoded");
  // The old file is left untouched.
  EXPECT_EQ(Contents("3.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // No "6.jpg" is created. The tiles after both failures are still written.
  EXPECT_EQ(Names(), (std::set<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg",
                                            "5.jpg", "7.jpg", "8.jpg"}));
  EXPECT_EQ(Contents("8.jpg"), EncodeBitmapFile(tiles[7]));
}

TEST_F(TileFilesTest, AFolderThatIsGoneFailsEveryTile) {
  // The location string is taken before the folder is removed.
  const std::string location = Location();
  fs::remove_all(folder_);
  const std::vector<TileFileFailure> failures = WriteTileFiles(
      DistinctTiles(), kWindowTileGrid, location, BitmapTileFiles());
  ASSERT_EQ(failures.size(), 8u);
  for (size_t slot = 0; slot < failures.size(); ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(failures[slot].file_name, std::to_string(slot + 1) + ".jpg");
    // Every failure's reason is the system's error text for a missing folder.
    EXPECT_EQ(failures[slot].reason, "No such file or directory");
  }
}

}  // namespace
}  // namespace pelorine
