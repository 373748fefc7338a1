#include "picture_split.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "picture_kind.h"
#include "read_whole_file.h"
#include "source_picture.h"
#include "tile_set.h"

namespace pelorine {
namespace {

// The source canvas's client area is what the tiles span edge to edge: four
// columns and two rows of tile contents with the gutters between them.
constexpr int kClientAreaWidth =
    kTilePitch * (kTileColumns - 1) + kTileClientSize;
constexpr int kClientAreaHeight =
    kTilePitch * (kTileRows - 1) + kTileClientSize;

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

}  // namespace

std::vector<std::string> SplitPicture(const PlannedPicture& picture,
                                      const SplitSettings& settings) {
  std::vector<uint8_t> bytes = ReadWholeFile(picture.path);
  // An empty file is read without error; it is just no picture.
  if (bytes.empty() && errno != 0) {
    return {"cannot be read: " + SystemReason(errno)};
  }
  if (RecognisePicture(bytes) == PictureKind::kNone) {
    return {"not a picture of a kind Pelorine reads"};
  }

  SourcePicture source;
  source.SetBytes(std::move(bytes));
  source.SetDisplayMode(settings.mode);
  const RgbImage& client_area =
      source.Rendering({kClientAreaWidth, kClientAreaHeight,
                        settings.background, Resampling::kAreaAverage});
  // Bytes that fail to decode are dropped by the rendering.
  if (!source.has_bytes()) return {"does not decode"};
  if (client_area.empty()) return {"cannot be split: " + SystemReason(ENOMEM)};
  const TileSet tiles =
      CutTileSet(client_area, settings.frame, settings.background);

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
       WriteTileFiles(tiles, picture.location, settings.format)) {
    problems.push_back("cannot write " + failure.file_name + ": " +
                       failure.reason());
  }
  return problems;
}

}  // namespace pelorine
