#include "render/client_area_rendering.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "image/composite_row.h"

namespace pelorine {
namespace {

// Area averaging a picture that was shrunk to just the drawn size smears
// edges across its coarse pixels, which are squares of the full-size
// picture that the drawn pixels cut at random; from twice the drawn size the
// result stays close to averaging the full-size picture itself.
constexpr int kShrunkPixelsPerDrawnPixel = 2;

RgbImage Background(const RenderingSettings& settings) {
  return MakeFilledImage(settings.client_width, settings.client_height,
                         settings.background);
}

void Blit(const RgbImage& source, RgbImage& target, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    std::memcpy(target.row(y + row) + size_t{3} * x, source.row(row),
                source.stride());
  }
}

}  // namespace

ClientAreaRenderer::ClientAreaRenderer(const RenderingSettings& settings,
                                       DisplayMode mode)
    : settings_(settings), mode_(mode), rendering_(Background(settings)) {}

PictureNeed ClientAreaRenderer::Need(int width, int height) {
  full_width_ = width;
  full_height_ = height;
  if (mode_ == DisplayMode::kOwnSize) {
    return {PictureNeed::Kind::kTopLeft,
            std::min(width, settings_.client_width),
            std::min(height, settings_.client_height)};
  }
  const PlacedRect placed = PlaceScaledToFit(
      settings_.client_width, settings_.client_height, width, height);
  return {PictureNeed::Kind::kShrunk,
          std::min(width, kShrunkPixelsPerDrawnPixel * placed.width),
          std::min(height, kShrunkPixelsPerDrawnPixel * placed.height)};
}

bool ClientAreaRenderer::Start(int width, int height, bool with_alpha) {
  if (rendering_.empty()) return false;
  width_ = width;
  height_ = height;
  rows_taken_ = 0;
  try {
    composited_row_.resize(with_alpha ? size_t{3} * width : 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (mode_ == DisplayMode::kOwnSize) return true;
  // A decoder that did not ask delivers the whole picture.
  if (full_width_ == 0) {
    full_width_ = width;
    full_height_ = height;
  }
  placed_ = PlaceScaledToFit(settings_.client_width, settings_.client_height,
                             full_width_, full_height_);
  // A picture shrunk to nothing in one direction leaves the background.
  if (placed_.width <= 0 || placed_.height <= 0) return true;
  // A picture delivered shrunk by any other means spans its full size evenly.
  const ShrunkSource source =
      shrink_factor_ > 1
          ? ShrunkSource{shrink_factor_, full_width_, full_height_}
          : ShrunkSource{1, width, height};
  return resampler_.Start(width, height, placed_.width, placed_.height,
                          settings_.resampling, source);
}

bool ClientAreaRenderer::StartShrunk(int width, int height, int factor) {
  shrink_factor_ = factor;
  return Start(width, height, /*with_alpha=*/false);
}

// The row's first `count` pixels blended over the background, or the row
// itself when it is opaque.
const uint8_t* ClientAreaRenderer::Composite(const uint8_t* rgb,
                                             const uint8_t* alpha, int count) {
  if (alpha == nullptr || composited_row_.empty()) return rgb;
  uint8_t* target = composited_row_.data();
  CompositeRow(rgb, alpha, count, settings_.background, target);
  return target;
}

void ClientAreaRenderer::TakeRow(const uint8_t* rgb, const uint8_t* alpha) {
  if (rows_taken_ >= height_) return;
  if (mode_ == DisplayMode::kOwnSize) {
    // A decoder that cannot make a part delivers a giant canvas whole: only
    // the part kept is worth blending.
    if (rows_taken_ < rendering_.height) {
      const int kept = std::min(width_, rendering_.width);
      std::memcpy(rendering_.row(rows_taken_), Composite(rgb, alpha, kept),
                  size_t{3} * kept);
    }
  } else {
    resampler_.TakeRow(Composite(rgb, alpha, width_));
  }
  ++rows_taken_;
}

RgbImage ClientAreaRenderer::Finish() {
  if (rows_taken_ != height_) return Background(settings_);
  if (mode_ == DisplayMode::kScaledToFit && placed_.width > 0 &&
      placed_.height > 0) {
    const RgbImage scaled = resampler_.Finish();
    if (scaled.empty()) return {};
    Blit(scaled, rendering_, placed_.x, placed_.y);
  }
  return std::exchange(rendering_, {});
}

}  // namespace pelorine
