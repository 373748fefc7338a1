/*
 * Cuts each window tile slot out of the source canvas's current rendering and hands it to its tile
 * canvas.
 */
#include "tile_cutting.h"

#include "tiles/tile_set.h"

namespace pelorine {

void CutTiles(SourceCanvas& source, const TileCanvases& tiles) {
  const RgbImage& shown = source.ClientImage();
  for (size_t i = 0; i < tiles.size(); ++i) {
    tiles[i]->ShowTile(CutTile(shown, kWindowTileGrid, kWindowTileGrid.slot(i),
                               tiles[i]->BackgroundColour()));
  }
}

}  // namespace pelorine
