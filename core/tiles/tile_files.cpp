#include "tiles/tile_files.h"

#include <system_error>

#include "codecs/bmp/bitmap_encoder.h"

namespace pelorine {

TileFileFormat BitmapTileFiles() { return {EncodeBitmapFile, ".jpg"}; }

std::string TileFileFailure::reason() const {
  if (error == kNotEncoded) return "Tile could not be encoded";
  return std::generic_category().message(error);
}

std::vector<TileFileFailure> WriteTileFiles(const TileSet& tiles,
                                            const std::string& location,
                                            const TileFileFormat& format) {
  return WriteTileFilesWith(
      tiles, format, [&](const std::string& file_name, Bytes bytes) {
        return WriteWholeFile(location + file_name, bytes, format.flush).error;
      });
}

std::vector<TileFileFailure> WriteTileFilesWith(const TileSet& tiles,
                                                const TileFileFormat& format,
                                                const TileFileWriter& write) {
  std::vector<TileFileFailure> failures;
  for (size_t i = 0; i < kTileSlots.size(); ++i) {
    std::string file_name = TileFileName(kTileSlots[i], format.extension);
    const std::vector<uint8_t> bytes = format.encode(tiles[i]);
    // No bytes means a failed encoding, not an empty file.
    const int error =
        bytes.empty() ? TileFileFailure::kNotEncoded : write(file_name, bytes);
    if (error != 0) failures.push_back({i, std::move(file_name), error});
  }
  return failures;
}

}  // namespace pelorine
