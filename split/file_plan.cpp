/*
 * Works out, before anything is written, every path a batch's split would write and which of them
 * collide. PlanBatchFiles walks the pictures in order and asks PlanFileNames for each picture's
 * names in reading order. It then puts the output folder and the picture's subfolder in front of
 * each name and records the first picture that claims each path. Names come from the settings'
 * name template through PlannedFileName. Only cells of a fixed size need the picture's dimensions,
 * which SizeProbe learns by starting a decode and stopping it at once.
 */
#include "file_plan.h"

#include <filesystem>
#include <map>
#include <set>

#include "codecs/decode_picture.h"
#include "codecs/picture_metadata.h"
#include "io/read_whole_file.h"

namespace pelorine {
namespace {

// Learns a picture's size from its decoder, then stops the decode before a
// single row is made.
class SizeProbe : public PictureRowSink {
 public:
  PictureNeed Need(int width, int height) override {
    width_ = width;
    height_ = height;
    return {};
  }
  // Records the size only if Need was not called first; returning false stops the decode before
  // any row.
  bool Start(int width, int height, bool) override {
    if (width_ == 0) {
      width_ = width;
      height_ = height;
    }
    return false;
  }
  void TakeRow(const uint8_t*, const uint8_t*) override {}

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
};

// The picture's cells, laid out on its size as shown.
Result<CellLayout, std::string> LayOutPictureCells(
    const PlannedPicture& picture, const SplitSettings& settings) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(picture.path);
  if (!bytes) return "cannot be read: " + bytes.failure().reason();
  SizeProbe probe;
  // Since the decode is stopped on purpose, a failing status is an error only when no size was
  // learnt.
  if (const DecodeStatus decoded = DecodePictureRows(*bytes, probe);
      !decoded && probe.width() == 0) {
    return decoded.failure().reason;
  }
  const Orientation orientation =
      settings.orient ? ReadPictureMetadata(*bytes).orientation : kAsStored;
  // EXIF orientations 5 to 8 turn the picture a quarter, so its width and height trade places.
  const bool sides_swapped = orientation >= 5;
  return LayOutCells(sides_swapped ? probe.height() : probe.width(),
                     sides_swapped ? probe.width() : probe.height(),
                     settings.cells.request);
}

}  // namespace

std::string PlannedFileName(const PlannedPicture& picture,
                            const SplitSettings& settings, const TileSlot& slot,
                            int columns) {
  const std::string stem = std::filesystem::path(picture.path).stem().string();
  std::string_view extension =
      settings.cut_cells ? settings.cells.encoding.extension()
                         : std::string_view(settings.format.extension);
  if (extension.starts_with('.')) extension.remove_prefix(1);
  // The number counts along rows: row 1, column 2 in a grid 4 wide gives 1 * 4 + 2 + 1 = 7.
  return settings.names.Render({.stem = stem,
                                .number = slot.row * columns + slot.column + 1,
                                .row = slot.row + 1,
                                .column = slot.column + 1,
                                .extension = extension});
}

Result<std::vector<std::string>, std::string> PlanFileNames(
    const PlannedPicture& picture, const SplitSettings& settings) {
  int columns = settings.grid.columns;
  int rows = settings.grid.rows;
  if (settings.cut_cells) {
    const CellRequest& request = settings.cells.request;
    columns = request.columns;
    rows = request.rows;
    if (request.kind == CellRequest::Kind::kCellSize) {
      const Result<CellLayout, std::string> layout =
          LayOutPictureCells(picture, settings);
      if (!layout) return layout.failure();
      columns = layout->columns;
      rows = layout->rows;
    }
  }
  std::vector<std::string> names;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      names.push_back(
          PlannedFileName(picture, settings, {column, row}, columns));
    }
  }
  return names;
}

BatchFiles PlanBatchFiles(const OutputPlan& plan,
                          const SplitSettings& settings) {
  BatchFiles batch;
  std::string folder = plan.folder;
  // "out" and "out/" give the same paths; an empty folder leaves the paths relative.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Which picture first claimed each path.
  std::map<std::string, const std::string*> claimed;
  std::set<std::string> clashing;
  for (const PlannedPicture& picture : plan.pictures) {
    const std::string location =
        folder + (picture.subfolder.empty() ? "" : picture.subfolder + "/");
    Result<std::vector<std::string>, std::string> names =
        PlanFileNames(picture, settings);
    if (names) {
      for (std::string& name : *names) {
        name.insert(0, location);
        const auto [first, inserted] = claimed.emplace(name, &picture.path);
        // `clashing` makes each shared path reported once, against the picture that first claimed
        // it, however many pictures share it.
        if (!inserted && clashing.insert(name).second) {
          batch.clashes.push_back({name, picture.path, *first->second});
        }
      }
    }
    // A failed result is kept as well, so `paths` stays index for index with plan.pictures.
    batch.paths.push_back(std::move(names));
  }
  return batch;
}

}  // namespace pelorine
