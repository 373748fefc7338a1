#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "image/decoded_picture.h"

namespace pelorine {

// The kinds of file Pelorine writes pictures as, and how.
struct PictureFileEncoding {
  enum class Kind { kPng, kJpeg, kWebp, kBitmap };
  Kind kind = Kind::kPng;
  int quality = 90;       // JPEG and lossy WebP
  bool lossless = false;  // WebP

  // Whether the files can hold transparency; other kinds are given pictures
  // laid over a background.
  bool keeps_alpha() const { return kind == Kind::kPng || kind == Kind::kWebp; }
  // The customary file name extension, without the dot.
  std::string_view extension() const;
};

// The file of the picture, with the ICC colour profile when one is given and
// the kind can hold it (all but the bitmap). A picture with alpha must be of
// a kind that keeps it. No bytes when the encoder refuses.
std::vector<uint8_t> EncodePictureFile(const DecodedPicture& picture,
                                       const PictureFileEncoding& encoding,
                                       Bytes icc_profile = {});

}  // namespace pelorine
