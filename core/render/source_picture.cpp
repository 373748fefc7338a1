/*
 * Holds a picture file's bytes, the display mode, and for each mode the last rendering with the
 * settings that made it. Rendering returns the kept image for the current mode while its settings
 * match. Otherwise Render streams the bytes through the decoder into a ClientAreaRenderer, and the
 * result is kept. SetBytes drops both kept renderings.
 */
#include "render/source_picture.h"

#include <utility>

#include "codecs/decode_picture.h"

namespace pelorine {

SourcePicture::SourcePicture()
    : SourcePicture([](Bytes bytes, PictureRowSink& sink) {
        return DecodePictureRows(bytes, sink);
      }) {}

SourcePicture::SourcePicture(Decoder decoder) : decoder_(std::move(decoder)) {}

void SourcePicture::SetBytes(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  own_size_.reset();
  scaled_to_fit_.reset();
}

bool SourcePicture::SetDisplayMode(DisplayMode mode) {
  if (mode == mode_) return false;
  mode_ = mode;
  return true;
}

bool SourcePicture::NeedsDecoding() const {
  return has_bytes() && !KeptFor(mode_);
}

const std::optional<SourcePicture::KeptRendering>& SourcePicture::KeptFor(
    DisplayMode mode) const {
  // Any mode other than kOwnSize shares the scaled_to_fit_ slot.
  return mode == DisplayMode::kOwnSize ? own_size_ : scaled_to_fit_;
}

std::optional<SourcePicture::KeptRendering>& SourcePicture::KeptFor(
    DisplayMode mode) {
  return const_cast<std::optional<KeptRendering>&>(
      std::as_const(*this).KeptFor(mode));
}

RgbImage SourcePicture::Render(const RenderingSettings& settings) {
  ClientAreaRenderer renderer(settings, mode_);
  if (bytes_.empty() || decoder_(bytes_, renderer)) return renderer.Finish();
  // Bytes that do not decode are dropped so that no repaint tries again, and
  // the picture is gone from the other mode too.
  SetBytes({});
  // A fresh renderer is used, since the first one may already hold rows from the failed decode.
  return ClientAreaRenderer(settings, mode_).Finish();
}

const RgbImage& SourcePicture::Rendering(const RenderingSettings& settings) {
  std::optional<KeptRendering>& kept = KeptFor(mode_);
  if (!kept || kept->settings != settings) {
    RgbImage image = Render(settings);
    kept = KeptRendering{settings, std::move(image)};
  }
  return kept->image;
}

}  // namespace pelorine
