// Times cutting, framing, encoding and writing the eight tiles, with and
// without the flush to disk.
//   tile_saving_bench [RUNS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_timing.h"
#include "tiles/tile_files.h"
#include "tiles/tile_set.h"

namespace {

using namespace pelorine;

// Returns true only when WriteTileFiles reports nothing, which is its result when every tile is
// written.
bool SaveEightTiles(const RgbImage& source, const std::string& folder,
                    FlushToDisk flush) {
  TileFileFormat format = BitmapTileFiles();
  format.flush = flush;
  const TileSet tiles =
      CutTileSet(source, kWindowTileGrid, {0, 0, 0}, {240, 240, 240});
  return WriteTileFiles(tiles, kWindowTileGrid, folder, format).empty();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "pelorine-tile-bench";
  std::filesystem::create_directories(folder);
  const std::string prefix = folder.string() + "/";
  // Each byte is i * 7, wrapping at 256, so neighbouring bytes differ and no tile is a flat
  // colour.
  RgbImage source = MakeFilledImage(410, 202, {0, 0, 0});
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    source.pixels[i] = static_cast<uint8_t>(i * 7);
  }
  // The pass without flush runs first, and only its line carries the goal.
  for (const auto& [flush, name] :
       {std::pair{FlushToDisk::kNo, "without flush"},
        std::pair{FlushToDisk::kYes, "with flush   "}}) {
    const double ms = MedianMs(runs, [&] {
      // Any failed save exits at once with status 1, which leaves the temporary folder in place.
      if (!SaveEightTiles(source, prefix, flush)) std::exit(1);
    });
    std::printf("cut + frame + encode + write 8 tiles, %s: %7.2f ms%s\n", name,
                ms, flush == FlushToDisk::kNo ? " (goal <= 5)" : "");
  }
  std::filesystem::remove_all(folder);
  return 0;
}
