/*
 * Frames the canvas's client image in its frame colour; a client image whose size differs from the
 * client area gives an empty image.
 */
#include "canvas_capture.h"

#include "tiles/framed_image.h"

namespace pelorine {

RgbImage CaptureCanvasImage(FramedCanvas& canvas) {
  const RgbImage& client = canvas.ClientImage();
  if (client.width != canvas.ClientWidth() ||
      client.height != canvas.ClientHeight()) {
    return {};
  }
  return FrameImage(client, canvas.FrameColour());
}

}  // namespace pelorine
