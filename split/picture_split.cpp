#include "picture_split.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "codecs/decode_picture.h"
#include "codecs/picture_metadata.h"
#include "file_plan.h"
#include "io/read_whole_file.h"
#include "render/client_area_rendering.h"
#include "tiles/tile_set.h"

namespace pelorine {
namespace {

// The reason a decode gives; memory that cannot be had is thrown.
std::string ReasonOf(const DecodeStatus& decoded) {
  if (decoded.failure().problem == DecodeFailure::Problem::kOutOfMemory) {
    throw std::bad_alloc();
  }
  return decoded.failure().reason;
}

// Sends the picture's rows to `sink`, turned first when asked and the file
// says so; turning needs the whole picture, so only then is it held.
DecodeStatus DecodeOriented(Bytes bytes, Orientation orientation,
                            PictureRowSink& sink) {
  if (orientation == kAsStored) return DecodePictureRows(bytes, sink);
  const Decoded<DecodedPicture> picture = DecodePicture(bytes);
  if (!picture) return picture.status();
  const Decoded<DecodedPicture> turned = Orient(*picture, orientation);
  if (!turned) return turned.status();
  return SendRows(*turned, sink);
}

// Empty when the folder is there or was made.
std::string MakeOwnFolder(const PlannedPicture& picture) {
  if (!picture.own_folder || picture.location.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(picture.location, error);
  if (!error) return {};
  return "cannot create the folder " + picture.location + ": " +
         error.message();
}

std::vector<std::string> SplitIntoTiles(const PlannedPicture& picture,
                                        const SplitSettings& settings,
                                        Bytes bytes, Orientation orientation) {
  const TileGrid& grid = settings.grid;
  ClientAreaRenderer renderer(
      {grid.client_area_width(), grid.client_area_height(), settings.background,
       Resampling::kAreaAverage},
      settings.mode);
  if (const DecodeStatus decoded = DecodeOriented(bytes, orientation, renderer);
      !decoded) {
    return {ReasonOf(decoded)};
  }
  const RgbImage client_area = renderer.Finish();
  if (client_area.empty()) throw std::bad_alloc();
  const TileSet tiles =
      CutTileSet(client_area, grid, settings.frame, settings.background);

  if (std::string problem = MakeOwnFolder(picture); !problem.empty()) {
    return {problem};
  }
  auto name = [&](const TileSlot& slot) {
    return PlannedFileName(picture, settings, slot, grid.columns);
  };
  std::vector<std::string> problems;
  for (size_t i = 0; i < grid.count(); ++i) {
    if (std::string problem =
            PrepareFilePath(picture.location, name(grid.slot(i)));
        !problem.empty()) {
      return {problem};
    }
  }
  for (const TileFileFailure& failure :
       WriteTileFiles(tiles, grid, picture.location, settings.format, name)) {
    problems.push_back("cannot write " + failure.file_name + ": " +
                       failure.reason);
  }
  return problems;
}

// Each band of cells is written as soon as it is complete.
std::vector<std::string> SplitIntoCells(const PlannedPicture& picture,
                                        const SplitSettings& settings,
                                        Bytes bytes,
                                        const PictureMetadata& metadata) {
  std::vector<std::string> problems;
  bool folder_tried = false;
  bool folder_ready = false;
  CellCutter cutter(
      settings.cells, metadata.icc_profile,
      [&](const TileSlot& slot, std::vector<uint8_t> file) {
        if (!folder_tried) {
          folder_tried = true;
          std::string problem = MakeOwnFolder(picture);
          folder_ready = problem.empty();
          if (!folder_ready) problems.push_back(std::move(problem));
        }
        if (!folder_ready) return;
        const std::string name =
            PlannedFileName(picture, settings, slot, cutter.layout().columns);
        if (std::string problem = PrepareFilePath(picture.location, name);
            !problem.empty()) {
          problems.push_back(std::move(problem));
          return;
        }
        if (file.empty()) {
          problems.push_back("cannot encode " + name);
          return;
        }
        if (const FileStatus written = WriteWholeFile(
                picture.location + name, file, settings.format.flush);
            !written) {
          problems.push_back("cannot write " + name + ": " +
                             written.failure().reason());
        }
      });
  if (const DecodeStatus decoded =
          DecodeOriented(bytes, metadata.orientation, cutter);
      !decoded) {
    if (cutter.refusal()) return {*cutter.refusal()};
    problems.push_back(ReasonOf(decoded));
  }
  return problems;
}

}  // namespace

std::vector<std::string> SplitPicture(const PlannedPicture& picture,
                                      const SplitSettings& settings) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(picture.path);
  if (!bytes) return {"cannot be read: " + bytes.failure().reason()};
  PictureMetadata metadata;
  if (settings.orient || (settings.cut_cells && !settings.strip)) {
    metadata = ReadPictureMetadata(*bytes);
  }
  if (!settings.orient) metadata.orientation = kAsStored;
  if (settings.strip) metadata.icc_profile.clear();
  if (settings.cut_cells) {
    return SplitIntoCells(picture, settings, *bytes, metadata);
  }
  return SplitIntoTiles(picture, settings, *bytes, metadata.orientation);
}

}  // namespace pelorine
