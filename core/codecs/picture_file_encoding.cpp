/*
 * Picks, for a chosen output encoding, its file extension and the encoder that writes the picture.
 * EncodePictureFile gives no bytes for an empty picture, or for one with transparency whose
 * encoding does not keep alpha, and otherwise dispatches by kind; JPEG is never progressive here,
 * and a bitmap gets no ICC profile.
 */
#include "codecs/picture_file_encoding.h"

#include "codecs/bmp/bitmap_encoder.h"
#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/png/png_encoder.h"
#include "codecs/webp/webp_encoder.h"

namespace pelorine {

std::string_view PictureFileEncoding::extension() const {
  switch (kind) {
    case Kind::kPng:
      return "png";
    case Kind::kJpeg:
      return "jpg";
    case Kind::kWebp:
      return "webp";
    case Kind::kBitmap:
      return "bmp";
  }
  // Reached only for a kind outside the listed values, which gives an empty extension.
  return {};
}

std::vector<uint8_t> EncodePictureFile(const DecodedPicture& picture,
                                       const PictureFileEncoding& encoding,
                                       Bytes icc_profile) {
  if (picture.image.empty()) return {};
  if (!picture.opaque() && !encoding.keeps_alpha()) return {};
  switch (encoding.kind) {
    case PictureFileEncoding::Kind::kPng:
      return EncodePngFileWithAlpha(picture, icc_profile);
    case PictureFileEncoding::Kind::kJpeg:
      return EncodeJpegFile(picture.image, encoding.quality,
                            /*progressive=*/false, icc_profile);
    case PictureFileEncoding::Kind::kWebp:
      return EncodeWebpFile(picture, {encoding.quality, encoding.lossless},
                            icc_profile);
    case PictureFileEncoding::Kind::kBitmap:
      return EncodeBitmapFile(picture.image);
  }
  // Likewise, a kind outside the listed values gives no bytes.
  return {};
}

}  // namespace pelorine
