#include "tiles/tile_files.h"

#include "codecs/bmp/bitmap_encoder.h"

namespace pelorine {

TileFileFormat BitmapTileFiles() { return {EncodeBitmapFile, ".jpg"}; }

std::vector<TileFileFailure> WriteTileFiles(const TileSet& tiles,
                                            const TileGrid& grid,
                                            const std::string& location,
                                            const TileFileFormat& format,
                                            const TileFileNamer& name) {
  std::vector<TileFileFailure> failures;
  for (size_t i = 0; i < tiles.size() && i < grid.count(); ++i) {
    std::string file_name =
        name ? name(grid.slot(i))
             : TileFileName(grid, grid.slot(i), format.extension);
    const std::vector<uint8_t> bytes = format.encode(tiles[i]);
    // No bytes means a failed encoding, not an empty file.
    if (bytes.empty()) {
      failures.push_back({std::move(file_name), "Tile could not be encoded"});
      continue;
    }
    if (const FileStatus written =
            WriteWholeFile(location + file_name, bytes, format.flush);
        !written) {
      failures.push_back({std::move(file_name), written.failure().reason()});
    }
  }
  return failures;
}

}  // namespace pelorine
