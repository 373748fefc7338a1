/*
 * Splits one picture, either into tiles of the rendered client area or into cells cut while its
 * rows stream in, and writes the files. SplitPicture reads the file and, only when needed, its
 * metadata, then chooses the path. Each path first reckons from the file how much memory it needs
 * and holds a MemoryReservation for that amount through decoding and writing. PictureFiles opens
 * the picture's folder only when the first file needs it, and refuses names that would leave it or
 * would replace a picture of the batch. Problems come back as text; memory that cannot be had is
 * thrown as std::bad_alloc instead.
 */
#include "picture_split.h"

#include <new>
#include <optional>
#include <system_error>

#include "codecs/decode_picture.h"
#include "codecs/picture_metadata.h"
#include "file_plan.h"
#include "io/read_whole_file.h"
#include "io/write_whole_file.h"
#include "memory_size.h"
#include "picture_memory.h"
#include "render/client_area_rendering.h"
#include "tile_folder.h"
#include "tiles/tile_set.h"

namespace pelorine {
namespace {

// The reason a decode gives; memory that cannot be had is thrown.
std::string ReasonOf(const DecodeStatus& decoded) {
  // Running out of memory is not the picture's fault, so it is thrown rather than reported as a
  // reason.
  if (decoded.failure().problem == DecodeFailure::Problem::kOutOfMemory) {
    throw std::bad_alloc();
  }
  return decoded.failure().reason;
}

// Why a picture cannot be split within the budget at all.
std::string NeedBeyondBudget(uint64_t need, const MemoryBudget& budget) {
  // A need of 1610612737 bytes against a budget of 1.5 GiB reads "needs 1.6 GiB … (1.5 GiB)", not
  // the same figure twice.
  return "needs " + ReadableMemorySize(need, Rounding::kUp) +
         " of memory, more than --memory allows (" +
         ReadableMemorySize(budget.total(), Rounding::kDown) + ")";
}

// Sends the picture's rows to `sink`, turned first when asked and the file
// says so; turning needs the whole picture, so only then is it held.
DecodeStatus DecodeOriented(Bytes bytes, Orientation orientation,
                            PictureRowSink& sink) {
  // Unturned rows stream straight into the sink, with no whole picture held.
  if (orientation == kAsStored) return DecodePictureRows(bytes, sink);
  const Decoded<DecodedPicture> picture = DecodePicture(bytes);
  if (!picture) return picture.status();
  const Decoded<DecodedPicture> turned = Orient(*picture, orientation);
  if (!turned) return turned.status();
  return SendRows(*turned, sink);
}

// Writes the picture's files into its folder, opened once it is needed; a
// name that holds folders has them made inside it.
class PictureFiles {
 public:
  PictureFiles(const PlannedPicture& picture, const std::string& output,
               const BatchInputs& inputs, FlushToDisk flush)
      : picture_(picture), output_(output), inputs_(inputs), flush_(flush) {}

  // Why the picture's folder cannot be had, or nothing.
  const std::string& Open() {
    // The folder is opened on the first call and kept, so a failure is reported again on later
    // calls without being retried; an empty problem means the folder is open.
    if (!folder_) folder_ = OpenTileFolder(output_, picture_.subfolder);
    return folder_->problem;
  }

  // Why the file was not written, or nothing.
  std::string Write(const std::string& name, Bytes bytes) {
    // Each rendered name is checked again, as real stems and numbers differ from the sample the
    // template was checked with.
    if (!StaysInside(name)) return "it would not be inside the output folder";
    if (const std::string& problem = Open(); !problem.empty()) return problem;
    const size_t slash = name.rfind('/');
    // When there is no slash, npos + 1 wraps to 0 and the whole name is the file's name:
    // "row1/3.png" gives "3.png" in "row1".
    const std::string file_name = name.substr(slash + 1);
    std::optional<TileFolder> below;
    if (slash != std::string::npos) {
      // The nested folder is taken from the output folder through the picture's own subfolder:
      // "cat" and "a/b.png" give "cat/a". It is opened again for each file.
      const std::string subfolder =
          (picture_.subfolder.empty() ? "" : picture_.subfolder + "/") +
          name.substr(0, slash);
      below = OpenTileFolder(output_, subfolder);
      if (!below->fd) return below->problem;
    }
    const int folder = below ? below->fd.get() : folder_->fd.get();
    // Matched by folder and name, so that a tile never overwrites a file that this batch is to
    // read or has read.
    if (const std::string* input = inputs_.PictureAt(folder, file_name)) {
      return "it would replace " + *input + ", a picture of this batch";
    }
    const FileStatus written =
        WriteWholeFileAt(folder, file_name, bytes, flush_);
    return written ? std::string() : written.failure().reason();
  }

 private:
  // Only references are held, so the picture, the output path and the inputs must outlive this
  // object.
  const PlannedPicture& picture_;
  const std::string& output_;
  const BatchInputs& inputs_;
  FlushToDisk flush_;
  std::optional<TileFolder> folder_;
};

PictureSplit SplitIntoTiles(const PlannedPicture& picture,
                            const SplitSettings& settings, Bytes bytes,
                            Orientation orientation, PictureFiles& files,
                            MemoryBudget& budget) {
  const TileGrid& grid = settings.grid;
  ClientAreaRenderer renderer(
      {grid.client_area_width(), grid.client_area_height(), settings.background,
       Resampling::kAreaAverage},
      settings.mode);
  const uint64_t need = TilesMemory(bytes, orientation, renderer, grid);
  // Held until the function returns, so it covers the decoding, the rendering and the writing of
  // every tile.
  const MemoryReservation reservation(budget, need);
  if (!reservation.held()) return {{NeedBeyondBudget(need, budget)}};
  if (const DecodeStatus decoded = DecodeOriented(bytes, orientation, renderer);
      !decoded) {
    return {{ReasonOf(decoded)}};
  }
  const RgbImage client_area = renderer.Finish();
  // An empty client area is treated as memory that could not be had.
  if (client_area.empty()) throw std::bad_alloc();
  const TileSet tiles =
      CutTileSet(client_area, grid, settings.frame, settings.background);

  // The folder is opened only once the picture has decoded, so a picture that fails to decode
  // leaves no empty folder behind.
  if (const std::string& problem = files.Open(); !problem.empty()) {
    return {{problem}};
  }
  PictureSplit split;
  // Damage is reported, but the tiles are still written.
  if (renderer.damage()) split.damage = renderer.damage()->reason;
  // Every file that fails becomes its own problem, and the other files are still written.
  for (const TileFileFailure& failure : WriteTileFilesWith(
           tiles, grid, settings.format,
           [&](const std::string&name, Bytes file) {
             return files.Write(name, file);
           },
           [&](const TileSlot&slot) {
             return PlannedFileName(picture, settings, slot, grid.columns);
           })) {
    split.problems.push_back("cannot write " + failure.file_name + ": " +
                             failure.reason);
  }
  return split;
}

// Each band of cells is written as soon as it is complete.
std::vector<std::string> SplitIntoCells(const PlannedPicture& picture,
                                        const SplitSettings& settings,
                                        Bytes bytes,
                                        const PictureMetadata& metadata,
                                        PictureFiles& files,
                                        MemoryBudget& budget) {
  const uint64_t need =
      CellsMemory(bytes, metadata.orientation, settings.cells);
  const MemoryReservation reservation(budget, need);
  if (!reservation.held()) return {NeedBeyondBudget(need, budget)};
  std::vector<std::string> problems;
  CellCutter cutter(
      settings.cells, metadata.icc_profile,
      [&](const TileSlot& slot, std::vector<uint8_t> file) {
        // A folder that cannot be had is one problem, not one a cell.
        if (const std::string& problem = files.Open(); !problem.empty()) {
          // Only the first folder problem is kept, so a missing folder does not repeat once for
          // each cell.
          if (problems.empty()) problems.push_back(problem);
          return;
        }
        const std::string name =
            PlannedFileName(picture, settings, slot, cutter.layout().columns);
        // An empty file from the cutter means the cell could not be encoded, and nothing is
        // written for it.
        const std::string reason = file.empty() ? "Cell could not be encoded"
                                                : files.Write(name, file);
        if (!reason.empty()) {
          problems.push_back("cannot write " + name + ": " + reason);
        }
      });
  if (const DecodeStatus decoded =
          DecodeOriented(bytes, metadata.orientation, cutter);
      !decoded) {
    // When the cutter refused the picture, its refusal alone is returned, in place of the
    // decoder's reason and any earlier problems.
    if (cutter.refusal()) return {*cutter.refusal()};
    problems.push_back(ReasonOf(decoded));
  }
  return problems;
}

}  // namespace

PictureSplit SplitPicture(const PlannedPicture& picture,
                          const std::string& output, const BatchInputs& inputs,
                          const SplitSettings& settings, MemoryBudget& budget) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(picture.path);
  if (!bytes) return {{"cannot be read: " + bytes.failure().reason()}};
  PictureMetadata metadata;
  // The metadata is read only for turning, or for the colour profile that cells keep unless
  // stripped; tiles use neither otherwise.
  if (settings.orient || (settings.cut_cells && !settings.strip)) {
    metadata = ReadPictureMetadata(*bytes);
  }
  // This is needed when the metadata was read only for its profile: its orientation must still be
  // ignored.
  if (!settings.orient) metadata.orientation = kAsStored;
  if (settings.strip) metadata.icc_profile.clear();
  PictureFiles files(picture, output, inputs, settings.format.flush);
  if (settings.cut_cells) {
    // The cells path gives only problems, never any damage.
    return {SplitIntoCells(picture, settings, *bytes, metadata, files, budget)};
  }
  return SplitIntoTiles(picture, settings, *bytes, metadata.orientation, files,
                        budget);
}

}  // namespace pelorine
