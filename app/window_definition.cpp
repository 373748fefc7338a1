#include "window_definition.h"

#include <array>

#include "tile_canvas_names.h"
#include "tiles/tile_grid.h"

namespace pelorine {
namespace {

using enum ControlKind;
constexpr QRgb kNoColour = 0;

// The controls before the tile canvases.
constexpr std::array kLeadingControls = {
    ControlDefinition{"图片框1", kPictureBox, nullptr, 424, 248, 104, 48, "",
                      kNoColour},
    ControlDefinition{"标签4", kLabel, "分组框2", 24, 95, 48, 24, "保存位置",
                      qRgb(128, 0, 0), ControlRole::kChooseSaveLocationLabel},
    ControlDefinition{"标签3", kLabel, "分组框2", 24, 71, 48, 24, "保存图片",
                      qRgb(255, 128, 0), ControlRole::kSaveTilesLabel},
    ControlDefinition{"标签2", kLabel, "分组框2", 24, 48, 48, 24, "裁剪图片",
                      qRgb(0, 0, 255), ControlRole::kCutTilesLabel},
    ControlDefinition{"标签1", kLabel, "分组框2", 24, 24, 48, 24, "选择图片",
                      qRgb(255, 0, 0), ControlRole::kSelectPictureLabel},
    ControlDefinition{"分组框2", kGroupBox, nullptr, 424, 104, 104, 136,
                      "图片操作：", kNoColour},
    // The banner's text and colour are the banner's own.
    ControlDefinition{"标签5", kLabel, nullptr, 432, 392, 96, 16, "",
                      qRgb(0, 0, 255), ControlRole::kBannerLabel},
    ControlDefinition{"时钟1", kTimer, nullptr, 0, 0, 0, 0, "", kNoColour},
    ControlDefinition{"单选框2", kRadioButton, "分组框1", 16, 16, 80, 32,
                      "原始比例", kNoColour, ControlRole::kOriginalScaleButton},
    ControlDefinition{"单选框1", kRadioButton, "分组框1", 16, 40, 80, 32,
                      "缩放图片", kNoColour, ControlRole::kScaledButton},
    ControlDefinition{"分组框1", kGroupBox, nullptr, 424, 8, 104, 80,
                      "显示方式：", kNoColour},
    ControlDefinition{"通用对话框1", kOpenFileDialog, nullptr, 0, 0, 0, 0, "",
                      kNoColour},
};

// The source canvas's client area is what the tiles span, inside its
// one-pixel frame.
constexpr ControlDefinition kSourceCanvasDefinition{
    "画板1",
    kSourceCanvas,
    nullptr,
    4,
    4,
    kWindowTileGrid.client_area_width() + 2,
    kWindowTileGrid.client_area_height() + 2,
    "",
    kNoColour};

// The tile canvases stand below the source canvas, a gutter apart, arranged
// and spaced like the regions they are cut from.
constexpr int kTileCanvasesLeft = kSourceCanvasDefinition.left;
constexpr int kTileCanvasesTop =
    kSourceCanvasDefinition.top + kSourceCanvasDefinition.height +
    kWindowTileGrid.pitch - kWindowTileGrid.tile_size;

constexpr ControlDefinition TileCanvasDefinition(size_t slot) {
  return {
      kTileCanvasNames[slot],
      kTileCanvas,
      nullptr,
      kTileCanvasesLeft + kWindowTileGrid.region_x(kWindowTileGrid.slot(slot)),
      kTileCanvasesTop + kWindowTileGrid.region_y(kWindowTileGrid.slot(slot)),
      kWindowTileGrid.tile_size,
      kWindowTileGrid.tile_size,
      "",
      kNoColour,
      ControlRole::kNone,
      slot};
}

// The tile canvases come last slot first, then the source canvas.
constexpr auto kControls = [] {
  std::array<ControlDefinition, kLeadingControls.size() + kWindowTileCount + 1>
      controls{};
  size_t at = 0;
  for (const ControlDefinition& control : kLeadingControls) {
    controls[at++] = control;
  }
  for (size_t slot = kWindowTileCount; slot > 0; --slot) {
    controls[at++] = TileCanvasDefinition(slot - 1);
  }
  controls[at] = kSourceCanvasDefinition;
  return controls;
}();

}  // namespace

std::span<const ControlDefinition> WindowControls() { return kControls; }

}  // namespace pelorine
