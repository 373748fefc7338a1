#pragma once

#include <cstdint>
#include <vector>

#include "framed_canvas.h"
#include "render/display_mode.h"
#include "render/source_picture.h"

namespace pelorine {

// The canvas that shows the chosen picture under the display mode.
class SourceCanvas : public FramedCanvas {
 public:
  SourceCanvas(const QString& name, QWidget* parent,
               SourcePicture picture = SourcePicture());
  ~SourceCanvas() override;

  // Takes the file's bytes (no bytes removes the picture); decoding waits for
  // the next repaint.
  void SetBackgroundPicture(std::vector<uint8_t> bytes);
  // Repaints only when the mode changes; busy until then when that mode's
  // rendering is still to be decoded.
  void SetDisplayMode(DisplayMode mode);
  DisplayMode display_mode() const { return picture_.display_mode(); }

  // Shows the busy pointer over the whole application until this canvas has
  // painted: reading and decoding a large picture holds the GUI thread.
  void ShowBusyUntilPainted();

  const RgbImage& ClientImage() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void EndBusy();

  SourcePicture picture_;
  bool busy_ = false;
};

}  // namespace pelorine

namespace pelorine {

// The actions of the two display-mode radio buttons.
inline void ShowOriginalScale(SourceCanvas& canvas) {
  canvas.SetDisplayMode(DisplayMode::kOwnSize);
}
inline void ShowScaled(SourceCanvas& canvas) {
  canvas.SetDisplayMode(DisplayMode::kScaledToFit);
}

}  // namespace pelorine
