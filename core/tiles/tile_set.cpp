#include "tiles/tile_set.h"

#include "tiles/copy_canvas_region.h"
#include "tiles/framed_image.h"

namespace pelorine {

RgbImage CutTile(const RgbImage& client_area, const TileSlot& slot,
                 Rgb background) {
  RgbImage tile = MakeFilledImage(kTileClientSize, kTileClientSize, background);
  CopyCanvasRegion(client_area, slot.region_x(), slot.region_y(), kTileSize,
                   kTileSize, tile, 0, 0);
  return tile;
}

TileSet CutTileSet(const RgbImage& client_area, Rgb frame, Rgb background) {
  TileSet tiles;
  for (size_t i = 0; i < kTileSlots.size(); ++i) {
    tiles[i] =
        FrameImage(CutTile(client_area, kTileSlots[i], background), frame);
  }
  return tiles;
}

}  // namespace pelorine
