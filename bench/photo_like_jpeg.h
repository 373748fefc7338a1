#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_encoder.h"
#include "io/write_whole_file.h"
#include "photo_like_image.h"

namespace pelorine {

// A JPEG file of a photo-like picture (see MakePhotoLikeImage) at quality 90.
inline bool WritePhotoLikeJpeg(const std::string& path, int width, int height,
                               bool progressive = false) {
  const std::vector<uint8_t> file =
      EncodeJpegFile(MakePhotoLikeImage(width, height), 90, progressive);
  return !file.empty() && WriteWholeFile(path, file, FlushToDisk::kNo);
}

}  // namespace pelorine
