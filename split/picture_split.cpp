#include "picture_split.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "codecs/decode_picture.h"
#include "io/read_whole_file.h"
#include "render/client_area_rendering.h"
#include "tiles/tile_set.h"

namespace pelorine {

std::vector<std::string> SplitPicture(const PlannedPicture& picture,
                                      const SplitSettings& settings) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(picture.path);
  if (!bytes) return {"cannot be read: " + bytes.failure().reason()};

  const TileGrid& grid = settings.grid;
  ClientAreaRenderer renderer(
      {grid.client_area_width(), grid.client_area_height(), settings.background,
       Resampling::kAreaAverage},
      settings.mode);
  if (const DecodeStatus decoded = DecodePictureRows(*bytes, renderer);
      !decoded) {
    if (decoded.failure().problem == DecodeFailure::Problem::kOutOfMemory) {
      throw std::bad_alloc();
    }
    return {decoded.failure().reason};
  }
  const RgbImage client_area = renderer.Finish();
  if (client_area.empty()) throw std::bad_alloc();
  const TileSet tiles =
      CutTileSet(client_area, grid, settings.frame, settings.background);

  if (picture.own_folder && !picture.location.empty()) {
    std::error_code error;
    std::filesystem::create_directories(picture.location, error);
    if (error) {
      return {"cannot create the folder " + picture.location + ": " +
              error.message()};
    }
  }
  std::vector<std::string> problems;
  for (const TileFileFailure& failure :
       WriteTileFiles(tiles, grid, picture.location, settings.format)) {
    problems.push_back("cannot write " + failure.file_name + ": " +
                       failure.reason);
  }
  return problems;
}

}  // namespace pelorine
