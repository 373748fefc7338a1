#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "photo_like_image.h"

namespace pelorine::test {

// Encodes WebP files for the tests with libwebp's own encoder and muxer.

// `pixels` holds 3 (RGB) or 4 (RGBA) bytes a pixel, rows top first.
inline std::vector<uint8_t> EncodeWebp(int width, int height,
                                       const std::vector<uint8_t>& pixels,
                                       bool with_alpha, bool lossless) {
  uint8_t* encoded = nullptr;
  const int stride = width * (with_alpha ? 4 : 3);
  size_t size = 0;
  if (lossless) {
    size = with_alpha ? WebPEncodeLosslessRGBA(pixels.data(), width, height,
                                               stride, &encoded)
                      : WebPEncodeLosslessRGB(pixels.data(), width, height,
                                              stride, &encoded);
  } else {
    size =
        with_alpha
            ? WebPEncodeRGBA(pixels.data(), width, height, stride, 90, &encoded)
            : WebPEncodeRGB(pixels.data(), width, height, stride, 90, &encoded);
  }
  std::vector<uint8_t> file(encoded, encoded + size);
  WebPFree(encoded);
  return file;
}

struct WebpFrame {
  std::vector<uint8_t> file;  // a single-picture WebP file
  int x_offset = 0;           // even, as the format requires
  int y_offset = 0;
};

// An animation of the given frames on a canvas of the given size.
inline std::vector<uint8_t> EncodeWebpAnimation(
    int canvas_width, int canvas_height, const std::vector<WebpFrame>& frames) {
  WebPMux* mux = WebPMuxNew();
  for (const WebpFrame& frame : frames) {
    WebPMuxFrameInfo info{};
    info.bitstream = {frame.file.data(), frame.file.size()};
    info.x_offset = frame.x_offset;
    info.y_offset = frame.y_offset;
    info.duration = 100;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_NO_BLEND;
    WebPMuxPushFrame(mux, &info, 1);
  }
  const WebPMuxAnimParams animation{.bgcolor = 0xFFFFFFFF, .loop_count = 0};
  WebPMuxSetAnimationParams(mux, &animation);
  WebPMuxSetCanvasSize(mux, canvas_width, canvas_height);
  WebPData assembled{};
  WebPMuxAssemble(mux, &assembled);
  std::vector<uint8_t> file(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return file;
}

// A photo-like picture's samples, with a coverage that sweeps from clear to
// opaque and back when `with_alpha`.
inline std::vector<uint8_t> PhotoLikeSamples(int width, int height,
                                             bool with_alpha) {
  const RgbImage image = MakePhotoLikeImage(width, height);
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb pixel = image.at(x, y);
      pixels.insert(pixels.end(), {pixel.red, pixel.green, pixel.blue});
      if (with_alpha) pixels.push_back(static_cast<uint8_t>((x * 7 + y) % 256));
    }
  }
  return pixels;
}

}  // namespace pelorine::test
