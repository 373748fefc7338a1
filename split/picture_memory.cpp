#include "picture_memory.h"

#include <utility>
#include <vector>

#include "codecs/decode_memory.h"

namespace pelorine {
namespace {

// The thread's stack, the allocator's slack and the small blocks of
// everything else a picture's split makes.
constexpr uint64_t kAllowance = uint64_t{16} << 20;

// What the sink keeps of each row beside what it holds for good: the row
// laid over the background, and the resampler's running totals.
constexpr uint64_t kSinkRowBytesPerPixel = 3 + 3 * 2 + 8;

// The decoder's share, for the picture's sides as they reach the sink.
struct Decoding {
  uint64_t bytes = 0;
  int width = 0;
  int height = 0;
};

bool SwapsSides(Orientation orientation) { return orientation >= 5; }

Decoding DecodingMemory(Bytes file, Orientation orientation,
                        PictureRowSink& sink) {
  const bool turned = orientation != kAsStored;
  // A turned picture is decoded whole, with no part asked for.
  PictureCollector whole({});
  const std::optional<DecodeMemory> memory =
      ReckonDecodeMemory(file, turned ? whole : sink);
  if (!memory) return {};
  Decoding decoding{memory->bytes, memory->width, memory->height};
  if (turned) {
    decoding.bytes += 2 * PixelBytes(memory->width, memory->height, 4);
    if (SwapsSides(orientation)) std::swap(decoding.width, decoding.height);
  }
  return decoding;
}

// What encoding one held cell takes beside it, measured with a margin:
// the file as it grows and the encoder's own planes.
uint64_t EncodingBytesPerPixel(PictureFileEncoding::Kind kind) {
  switch (kind) {
    case PictureFileEncoding::Kind::kWebp:
      return 28;
    case PictureFileEncoding::Kind::kPng:
      return 16;
    default:
      return 6;
  }
}

uint64_t FileAndDecoding(Bytes file, const Decoding& decoding) {
  return file.size() + kAllowance + decoding.bytes +
         PixelBytes(decoding.width, 1, kSinkRowBytesPerPixel);
}

}  // namespace

uint64_t TilesMemory(Bytes file, Orientation orientation,
                     ClientAreaRenderer& renderer, const TileGrid& grid) {
  const Decoding decoding = DecodingMemory(file, orientation, renderer);
  // The client area, and the picture resampled to fit in it; each tile
  // cut, framed and encoded.
  const uint64_t client =
      PixelBytes(grid.client_area_width(), grid.client_area_height(), 3 * 2);
  const uint64_t tiles = PixelBytes(grid.tile_size, grid.tile_size, 3 * 3) *
                         static_cast<uint64_t>(grid.columns) *
                         static_cast<uint64_t>(grid.rows);
  return FileAndDecoding(file, decoding) + client + tiles;
}

uint64_t CellsMemory(Bytes file, Orientation orientation,
                     const CellCutSettings& settings) {
  // A cutter of its own, to be asked what the real one will be: a cutter
  // keeps the first layout it makes.
  CellCutter cutter(settings, {}, [](const TileSlot&, std::vector<uint8_t>) {});
  const Decoding decoding = DecodingMemory(file, orientation, cutter);
  uint64_t band = 0;
  if (decoding.width > 0) {
    // The cells as the cutter lays them out; none when it refuses the
    // picture.
    cutter.Need(decoding.width, decoding.height);
    const CellLayout& layout = cutter.layout();
    const int64_t framed_width =
        int64_t{layout.cell_width} + 2 * settings.frame_width;
    const int64_t framed_height =
        int64_t{layout.cell_height} + 2 * settings.frame_width;
    if (settings.encoding.kind == PictureFileEncoding::Kind::kJpeg) {
      // Each cell's encoder takes its rows as they come: a few rows a cell.
      constexpr uint64_t kJpegRowBytesPerPixel = 16 * 3 * 4;
      band = PixelBytes(framed_width, layout.columns, kJpegRowBytesPerPixel);
    } else {
      // A band of cells held as RGBA, then each encoded in turn: its file
      // and the encoder's own.
      band = PixelBytes(framed_width, framed_height, 4) * layout.columns +
             PixelBytes(framed_width, framed_height,
                        EncodingBytesPerPixel(settings.encoding.kind));
    }
  }
  return FileAndDecoding(file, decoding) + band;
}

}  // namespace pelorine
