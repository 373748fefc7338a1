#include "picture_split.h"

#include <new>
#include <system_error>

#include "codecs/decode_picture.h"
#include "io/read_whole_file.h"
#include "io/write_whole_file.h"
#include "render/client_area_rendering.h"
#include "tile_folder.h"
#include "tiles/tile_set.h"

namespace pelorine {

PictureSplit SplitPicture(const PlannedPicture& picture,
                          const std::string& output, const BatchInputs& inputs,
                          const SplitSettings& settings) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(picture.path);
  if (!bytes) return {{"cannot be read: " + bytes.failure().reason()}};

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
    return {{decoded.failure().reason}};
  }
  const RgbImage client_area = renderer.Finish();
  if (client_area.empty()) throw std::bad_alloc();
  const TileSet tiles =
      CutTileSet(client_area, grid, settings.frame, settings.background);

  const TileFolder folder = OpenTileFolder(output, picture.subfolder);
  if (!folder.fd) return {{folder.problem}};
  const auto write = [&](const std::string& file_name, Bytes bytes) {
    if (const std::string* input =
            inputs.PictureAt(folder.fd.get(), file_name)) {
      return "it would replace " + *input + ", a picture of this batch";
    }
    const FileStatus written = WriteWholeFileAt(folder.fd.get(), file_name,
                                                bytes, settings.format.flush);
    return written ? std::string() : written.failure().reason();
  };
  PictureSplit split;
  if (renderer.damage()) split.damage = renderer.damage()->reason;
  for (const TileFileFailure& failure :
       WriteTileFilesWith(tiles, grid, settings.format, write)) {
    split.problems.push_back("cannot write " + failure.file_name + ": " +
                             failure.reason);
  }
  return split;
}

}  // namespace pelorine
