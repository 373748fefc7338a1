#include "picture_split.h"

#include <cerrno>
#include <map>
#include <new>
#include <system_error>

#include "codecs/decode_picture.h"
#include "codecs/picture_kind.h"
#include "io/read_whole_file.h"
#include "io/write_whole_file.h"
#include "render/client_area_rendering.h"
#include "tile_folder.h"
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
                                      const std::string& output,
                                      const BatchInputs& inputs,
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

  const TileFolder folder = OpenTileFolder(output, picture.subfolder);
  if (!folder.fd) return {folder.problem};
  // The batch's pictures that a tile would have replaced, by file name.
  std::map<std::string, std::string> kept_inputs;
  const auto write = [&](const std::string& file_name, Bytes bytes) {
    if (const std::string* input =
            inputs.PictureAt(folder.fd.get(), file_name)) {
      kept_inputs.emplace(file_name, *input);
      return EEXIST;
    }
    return WriteWholeFileAt(folder.fd.get(), file_name, bytes,
                            settings.format.flush)
        .error;
  };
  std::vector<std::string> problems;
  for (const TileFileFailure& failure :
       WriteTileFilesWith(tiles, settings.format, write)) {
    const auto kept = kept_inputs.find(failure.file_name);
    problems.push_back("cannot write " + failure.file_name + ": " +
                       (kept == kept_inputs.end()
                            ? failure.reason()
                            : "it would replace " + kept->second +
                                  ", a picture of this batch"));
  }
  return problems;
}

}  // namespace pelorine
