/*
 * Keeps the last cut tile, or else a blank background image that is rebuilt only when it stops
 * fitting.
 */
#include "tile_canvas.h"

#include <utility>

namespace pelorine {

TileCanvas::TileCanvas(const QString& name, QWidget* parent)
    : FramedCanvas(name, parent) {}

void TileCanvas::ShowTile(RgbImage tile) {
  tile_ = std::move(tile);
  update();
}

const RgbImage& TileCanvas::ClientImage() {
  if (tile_) return *tile_;
  const Rgb background = BackgroundColour();
  // For example, a resize from 100x50 to 120x50 rebuilds the blank, as does a change of colour at
  // its corner pixel.
  if (blank_.width != ClientWidth() || blank_.height != ClientHeight() ||
      (!blank_.empty() && blank_.at(0, 0) != background)) {
    blank_ = MakeFilledImage(ClientWidth(), ClientHeight(), background);
  }
  return blank_;
}

}  // namespace pelorine
