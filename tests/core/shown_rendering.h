#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "render/client_area_rendering.h"

namespace pelorine::test {

// The source canvas's client area on a screen of more than 16 bits.
inline const RenderingSettings kCanvasSettings{
    410, 202, {240, 240, 240}, Resampling::kAreaAverage};

enum class ShownDecode {
  kAsTheModeAsks,  // only the part, or the shrunk picture, the mode shows
  kWhole,          // the whole picture at full size
};

// What the client area shows of a picture file under `mode`.
inline RgbImage RenderShown(RowDecoder decode_rows,
                            const std::vector<uint8_t>& file,
                            const RenderingSettings& settings, DisplayMode mode,
                            ShownDecode decode) {
  ClientAreaRenderer renderer(settings, mode);
  if (decode == ShownDecode::kAsTheModeAsks) {
    EXPECT_TRUE(decode_rows(file, {}, renderer));
  } else {
    const auto picture = CollectRows(decode_rows, file, {});
    EXPECT_TRUE(picture.has_value());
    EXPECT_TRUE(picture && SendRows(*picture, renderer));
  }
  return renderer.Finish();
}

inline RgbImage RenderJpeg(const std::vector<uint8_t>& file,
                           const RenderingSettings& settings, DisplayMode mode,
                           ShownDecode decode) {
  return RenderShown(DecodeJpegRows, file, settings, mode, decode);
}

}  // namespace pelorine::test
