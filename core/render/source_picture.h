#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "codecs/picture_row_sink.h"
#include "errors/decode_failure.h"
#include "image/decoded_picture.h"
#include "render/client_area_rendering.h"
#include "render/display_mode.h"

namespace pelorine {

// The state behind the source canvas: the picture file's bytes, what they
// show under each display mode, and the mode. Each mode's client area is
// drawn by the first rendering that needs it, from a decode of no more than
// that mode shows, and kept until the picture or the rendering settings
// change: a picture is decoded at most once per mode, and repaints and cuts
// never decode or resample again. JPEG, PNG and WebP rows stream into the
// rendering; only the kinds whose decoders make the whole picture first
// (bitmaps, GIF, icons, PCX, interlaced PNG, a WebP frame that does not
// cover its canvas) hold it at full size, and only while decoding.
class SourcePicture {
 public:
  // Decodes the bytes into the sink; the canvas shows nothing whatever the
  // reason a picture does not decode.
  using Decoder = std::function<DecodeStatus(Bytes, PictureRowSink&)>;

  SourcePicture();
  explicit SourcePicture(Decoder decoder);

  // Takes the bytes of a picture file; no bytes removes the picture.
  void SetBytes(std::vector<uint8_t> bytes);
  // False when the mode was already set, so nothing needs repainting.
  bool SetDisplayMode(DisplayMode mode);
  DisplayMode display_mode() const { return mode_; }
  bool has_bytes() const { return !bytes_.empty(); }
  // True when the current mode has bytes to show and no rendering kept yet.
  bool NeedsDecoding() const;

  // What the client area shows under the current mode.
  const RgbImage& Rendering(const RenderingSettings& settings);

 private:
  struct KeptRendering {
    RenderingSettings settings;
    RgbImage image;
  };

  std::optional<KeptRendering>& KeptFor(DisplayMode mode);
  const std::optional<KeptRendering>& KeptFor(DisplayMode mode) const;
  RgbImage Render(const RenderingSettings& settings);

  Decoder decoder_;
  std::vector<uint8_t> bytes_;
  DisplayMode mode_ = DisplayMode::kOwnSize;
  std::optional<KeptRendering> own_size_;
  std::optional<KeptRendering> scaled_to_fit_;
};

}  // namespace pelorine
