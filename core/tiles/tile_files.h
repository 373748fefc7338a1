#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/write_whole_file.h"
#include "tiles/tile_set.h"

namespace pelorine {

// How tiles become files: the encoder (no bytes means it failed), the
// extension that follows the slot's number in the file name, and whether
// each file is flushed to disk before it replaces an existing one.
struct TileFileFormat {
  std::function<std::vector<uint8_t>(const RgbImage&)> encode;
  std::string extension;
  FlushToDisk flush = FlushToDisk::kYes;
};

// The window's tile files: uncompressed 24-bit bitmaps named "1.jpg" to
// "8.jpg", whatever the name says.
TileFileFormat BitmapTileFiles();

// A tile whose file was not written.
struct TileFileFailure {
  // The error when the tile could not be encoded, so nothing was written.
  static constexpr int kNotEncoded = -1;

  size_t slot;            // index into kTileSlots
  std::string file_name;  // "3.jpg"
  int error;              // errno of the failed write, or kNotEncoded

  // The reason in words, as the system gives it: "Permission denied".
  std::string reason() const;
};

// Encodes every tile and writes it, atomically, to `location` followed by
// its file name; `location` is a folder ending in "/", or empty for the
// current folder. Every tile is attempted whatever happened to the others;
// gives the failures in slot order, none when all eight were written.
std::vector<TileFileFailure> WriteTileFiles(
    const TileSet& tiles, const std::string& location,
    const TileFileFormat& format = BitmapTileFiles());

// Writes one tile's file: its name and bytes in; 0 or the error number out.
using TileFileWriter =
    std::function<int(const std::string& file_name, Bytes bytes)>;

// The same, each encoded tile handed to `write`.
std::vector<TileFileFailure> WriteTileFilesWith(const TileSet& tiles,
                                                const TileFileFormat& format,
                                                const TileFileWriter& write);

}  // namespace pelorine
