/*
 * Captures each tile canvas as shown and writes the set to the chosen folder; with no folder set,
 * it warns and writes nothing.
 */
#include "tile_saving.h"

#include "canvas_capture.h"
#include "tiles/tile_files.h"

namespace pelorine {

void SaveTiles(UserDialogs& dialogs, const SaveLocation& location,
               const TileCanvases& tiles) {
  if (!location.chosen()) {
    dialogs.Warn(QStringLiteral("错误"),
                 QStringLiteral("请先设置保存图片的位置！"));
    return;
  }
  TileSet shown;
  for (TileCanvas* tile : tiles) shown.push_back(CaptureCanvasImage(*tile));
  // The number of failures is the size of what WriteTileFiles returns.
  const size_t failures =
      WriteTileFiles(shown, kWindowTileGrid, location.path(), BitmapTileFiles())
          .size();
  if (failures != 0) {
    dialogs.Warn(QStringLiteral("保存失败"),
                 QStringLiteral("保存过程中，有%1张保存失败").arg(failures));
  }
}

}  // namespace pelorine
