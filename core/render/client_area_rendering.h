#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/picture_row_sink.h"
#include "image/rgb_image.h"
#include "render/display_mode.h"
#include "render/placement.h"
#include "render/resample.h"

namespace pelorine {

struct RenderingSettings {
  int client_width = 0;
  int client_height = 0;
  Rgb background;
  Resampling resampling = Resampling::kAreaAverage;
  friend bool operator==(const RenderingSettings&,
                         const RenderingSettings&) = default;
};

// Draws a picture into the client area under one display mode while its rows
// arrive: the background colour and the picture placed and sized by the
// mode, its transparent pixels showing the background. It asks the decoder
// for no more than the mode shows: own size only the top-left pixels that
// fit, scaled to fit the picture shrunk to no less than its drawn size. The
// placement always comes from the picture's full size.
class ClientAreaRenderer : public PictureRowSink {
 public:
  ClientAreaRenderer(const RenderingSettings& settings, DisplayMode mode);

  PictureNeed Need(int width, int height) override;
  bool Start(int width, int height, bool with_alpha) override;
  bool StartShrunk(int width, int height, int factor) override;
  void TakeRow(const uint8_t* rgb, const uint8_t* alpha) override;
  void NoteDamage(const DecodeFailure& damage) override { damage_ = damage; }
  // The rendering. Without a picture, or when not all of its rows arrived, it
  // shows the background alone; it is an empty image when the memory cannot
  // be had.
  RgbImage Finish();
  // What the decoder made up for, when the rendering shows a damaged
  // picture as far as it goes.
  const std::optional<DecodeFailure>& damage() const { return damage_; }

 private:
  const uint8_t* Composite(const uint8_t* rgb, const uint8_t* alpha, int count);

  RenderingSettings settings_;
  DisplayMode mode_;
  RgbImage rendering_;
  // The picture's full size, when the decoder told it before delivering a
  // part or a shrunk picture.
  int full_width_ = 0;
  int full_height_ = 0;
  int shrink_factor_ = 1;
  int width_ = 0;  // of the rows delivered
  int height_ = 0;
  int rows_taken_ = 0;
  PlacedRect placed_;
  RowResampler resampler_;
  std::vector<uint8_t> composited_row_;
  std::optional<DecodeFailure> damage_;
};

}  // namespace pelorine
