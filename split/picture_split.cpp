#include "picture_split.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "codecs/decode_picture.h"
#include "codecs/picture_kind.h"
#include "io/read_whole_file.h"
#include "render/client_area_rendering.h"
#include "tiles/tile_set.h"

namespace pelorine {
namespace {

// The source canvas's client area is what the tiles span edge to edge: four
// columns and two rows of tile contents with the gutters between them.
constexpr int kClientAreaWidth =
    kTilePitch * (kTileColumns - 1) + kTileClientSize;
constexpr int kClientAreaHeight =
    kTilePitch * (kTileRows - 1) + kTileClientSize;

}  // namespace

std::vector<std::string> SplitPicture(const PlannedPicture& picture,
                                      const SplitSettings& settings) {
  const std::vector<uint8_t> bytes = ReadWholeFile(picture.path);
  // An empty file is read without error; it is just no picture.
  if (bytes.empty() && errno != 0) {
    return {"cannot be read: " + std::generic_category().message(errno)};
  }
  if (RecognisePicture(bytes) == PictureKind::kNone) {
    return {"not a picture of a kind Pelorine reads"};
  }

  ClientAreaRenderer renderer({kClientAreaWidth, kClientAreaHeight,
                               settings.background, Resampling::kAreaAverage},
                              settings.mode);
  if (!DecodePictureRows(bytes, renderer)) return {"does not decode"};
  const RgbImage client_area = renderer.Finish();
  if (client_area.empty()) throw std::bad_alloc();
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
