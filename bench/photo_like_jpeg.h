#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace pelorine {

// Smooth shapes, edges and sensor-like noise, so the file compresses like a
// photo rather than like a flat test card.
inline bool WritePhotoLikeJpeg(const std::string& path, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::minstd_rand noise(42);
  std::vector<JSAMPLE> row(width * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const double v = static_cast<double>(cinfo.next_scanline) / height;
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double hills = std::sin(u * 9 + std::cos(v * 7) * 2) * 40;
      const bool edge = std::fmod(u * 13 + v * 5, 1.0) < 0.08;
      const int grain = static_cast<int>(noise() % 17) - 8;
      const int base = edge ? 60 : 150;
      auto channel = [&](double value) {
        const int c = static_cast<int>(value) + grain;
        return static_cast<JSAMPLE>(c < 0 ? 0 : c > 255 ? 255 : c);
      };
      row[3 * x] = channel(base + hills + 60 * v);
      row[3 * x + 1] = channel(base * 0.8 + hills * 0.5 + 40 * u);
      row[3 * x + 2] = channel(base * 0.6 - hills + 80 * (1 - v));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

}  // namespace pelorine
