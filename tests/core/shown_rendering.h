#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client_area_rendering.h"
#include "jpeg_decoder.h"

namespace pelorine::test {

// The source canvas's client area on a screen of more than 16 bits.
inline const RenderingSettings kCanvasSettings{
    410, 202, {240, 240, 240}, Resampling::kAreaAverage};

enum class JpegDecode {
  kAsTheModeAsks,  // only the part, or the shrunk picture, the mode shows
  kWhole,          // the whole picture at full size, as before
};

// What the client area shows of a JPEG file under `mode`.
inline RgbImage RenderJpeg(const std::vector<uint8_t>& file,
                           const RenderingSettings& settings, DisplayMode mode,
                           JpegDecode decode) {
  ClientAreaRenderer renderer(settings, mode);
  if (decode == JpegDecode::kAsTheModeAsks) {
    EXPECT_TRUE(DecodeJpegRows(file, {}, renderer));
  } else {
    const auto picture = DecodeJpeg(file, {});
    EXPECT_TRUE(picture.has_value());
    EXPECT_TRUE(picture && SendRows(*picture, renderer));
  }
  return renderer.Finish();
}

}  // namespace pelorine::test
