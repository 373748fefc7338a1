// Any picture the whole way the window and the command take it: recognised
// and decoded into each display mode's rendering of the client area, cut
// into the framed tiles and encoded as tile files. The last byte picks the
// resampling and the tile format, so that every kind is exercised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "codecs/decode_picture.h"
#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/png/png_encoder.h"
#include "fuzz_limits.h"
#include "refusal_check.h"
#include "render/client_area_rendering.h"
#include "tiles/tile_grid.h"
#include "tiles/tile_set.h"

namespace pelorine {
namespace {

std::vector<uint8_t> EncodeTile(const RgbImage& tile, uint8_t choice) {
  switch (choice % 3) {
    case 0:
      return EncodeBitmapFile(tile);
    case 1:
      return EncodePngFile(tile);
    default:
      return EncodeJpegFile(tile, 1 + choice % 100);
  }
}

}  // namespace
}  // namespace pelorine

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorine;
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  const Resampling resampling =
      choice & 1 ? Resampling::kNearest : Resampling::kAreaAverage;
  const TileGrid& grid = kWindowTileGrid;
  constexpr Rgb kFrame = {0, 0, 0};
  constexpr Rgb kBackground = {239, 239, 239};
  for (const DisplayMode mode :
       {DisplayMode::kOwnSize, DisplayMode::kScaledToFit}) {
    ClientAreaRenderer renderer(
        {grid.client_area_width(), grid.client_area_height(), kBackground,
         resampling},
        mode);
    const DecodeStatus decoded =
        DecodePictureRows(Bytes(data, size), renderer, FuzzLimits());
    RequireReasonForRefusal(decoded);
    if (!decoded) continue;
    const RgbImage client_area = renderer.Finish();
    if (client_area.empty()) continue;
    for (const RgbImage& tile :
         CutTileSet(client_area, grid, kFrame, kBackground)) {
      // An empty tile is one whose memory could not be had.
      if (!tile.empty() && EncodeTile(tile, choice >> 1).empty()) std::abort();
    }
  }
  return 0;
}
