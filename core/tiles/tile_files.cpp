/*
 * Turns a tile set into files. Each tile, in reading order, is named from its grid number, encoded
 * and handed to a writer. Every failure is collected with its reason, and the run does not stop at
 * a failure. WriteTileFiles supplies a writer that writes each whole file under the location.
 */
#include "tiles/tile_files.h"

#include "codecs/bmp/bitmap_encoder.h"

namespace pelorine {

TileFileFormat BitmapTileFiles() { return {EncodeBitmapFile, ".jpg"}; }

std::vector<TileFileFailure> WriteTileFiles(const TileSet& tiles,
                                            const TileGrid& grid,
                                            const std::string& location,
                                            const TileFileFormat& format) {
  return WriteTileFilesWith(
      tiles, grid, format, [&](const std::string& file_name, Bytes bytes) {
        const FileStatus written =
            WriteWholeFile(location + file_name, bytes, format.flush);
        // Success gives an empty reason, which WriteTileFilesWith reads as written.
        return written ? std::string() : written.failure().reason();
      });
}

std::vector<TileFileFailure> WriteTileFilesWith(const TileSet& tiles,
                                                const TileGrid& grid,
                                                const TileFileFormat& format,
                                                const TileFileWriter& write) {
  std::vector<TileFileFailure> failures;
  // Tiles beyond the end of either the set or the grid are skipped without a failure.
  for (size_t i = 0; i < tiles.size() && i < grid.count(); ++i) {
    std::string file_name = TileFileName(grid, grid.slot(i), format.extension);
    const std::vector<uint8_t> bytes = format.encode(tiles[i]);
    // No bytes means a failed encoding, not an empty file.
    std::string reason =
        bytes.empty() ? "Tile could not be encoded" : write(file_name, bytes);
    if (!reason.empty()) {
      failures.push_back({std::move(file_name), std::move(reason)});
    }
  }
  return failures;
}

}  // namespace pelorine
