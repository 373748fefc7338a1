#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/write_whole_file.h"
#include "tiles/tile_grid.h"
#include "tiles/tile_set.h"

namespace pelorine {

// How tiles become files: the encoder (no bytes means it failed), the
// extension that follows the tile's number in the file name, and whether
// each file is flushed to disk before it replaces an existing one.
struct TileFileFormat {
  std::function<std::vector<uint8_t>(const RgbImage&)> encode;
  std::string extension;
  FlushToDisk flush = FlushToDisk::kYes;
};

// The window's tile files: uncompressed 24-bit bitmaps named "1.jpg" to
// "8.jpg", whatever the name says.
TileFileFormat BitmapTileFiles();

// A tile whose file was not written, and why: "Permission denied".
struct TileFileFailure {
  std::string file_name;  // "3.jpg"
  std::string reason;
};

// Encodes every tile of the grid and writes it, atomically, to `location`
// followed by its file name; `location` is a folder ending in "/", or empty
// for the current folder. Every tile is attempted whatever happened to the
// others; gives the failures in reading order, none when all were written.
std::vector<TileFileFailure> WriteTileFiles(const TileSet& tiles,
                                            const TileGrid& grid,
                                            const std::string& location,
                                            const TileFileFormat& format);

// Writes one tile's file: its name and bytes in; why it was not written out,
// nothing when it was.
using TileFileWriter =
    std::function<std::string(const std::string& file_name, Bytes bytes)>;

// The same, each encoded tile handed to `write`.
std::vector<TileFileFailure> WriteTileFilesWith(const TileSet& tiles,
                                                const TileGrid& grid,
                                                const TileFileFormat& format,
                                                const TileFileWriter& write);

}  // namespace pelorine
