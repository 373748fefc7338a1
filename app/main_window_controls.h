#pragma once

#include "tile_canvases.h"

namespace pelorine {

class PlainLabel;
class RingRadioButton;
class SourceCanvas;

// The controls the window's actions work on, filled in as the window creates
// them from its definition.
struct MainWindowControls {
  SourceCanvas* source = nullptr;
  TileCanvases tiles{};
  PlainLabel* select_picture = nullptr;
  PlainLabel* cut_tiles = nullptr;
  PlainLabel* save_tiles = nullptr;
  PlainLabel* choose_save_location = nullptr;
  RingRadioButton* original_scale = nullptr;
  RingRadioButton* scaled = nullptr;
  PlainLabel* banner = nullptr;
};

}  // namespace pelorine
