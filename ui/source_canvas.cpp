/*
 * Shows the source picture rendered at the canvas size and tracks a busy flag. Setting new bytes
 * or a new mode only schedules a repaint. ClientImage does the rendering, and the following paint
 * clears the busy pointer.
 */
#include "source_canvas.h"

#include <QGuiApplication>
#include <utility>

#include "screen_resampling.h"

namespace pelorine {

SourceCanvas::SourceCanvas(const QString& name, QWidget* parent,
                           SourcePicture picture)
    : FramedCanvas(name, parent), picture_(std::move(picture)) {}

// Restores the pointer if the canvas is destroyed before it ever painted.
SourceCanvas::~SourceCanvas() { EndBusy(); }

void SourceCanvas::SetBackgroundPicture(std::vector<uint8_t> bytes) {
  picture_.SetBytes(std::move(bytes));
  update();
}

void SourceCanvas::SetDisplayMode(DisplayMode mode) {
  if (!picture_.SetDisplayMode(mode)) return;
  // The first look at a large picture in the other mode decodes it again.
  if (picture_.NeedsDecoding()) ShowBusyUntilPainted();
  update();
}

void SourceCanvas::ShowBusyUntilPainted() {
  // Qt's override cursors stack, so the flag keeps exactly one push for each restore.
  if (busy_) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
}

void SourceCanvas::EndBusy() {
  if (!busy_) return;
  QGuiApplication::restoreOverrideCursor();
  busy_ = false;
}

void SourceCanvas::paintEvent(QPaintEvent* event) {
  FramedCanvas::paintEvent(event);
  EndBusy();
}

const RgbImage& SourceCanvas::ClientImage() {
  return picture_.Rendering({ClientWidth(), ClientHeight(), BackgroundColour(),
                             ResamplingForScreen(screen())});
}

}  // namespace pelorine
