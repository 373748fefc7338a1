#include "codecs/decode_picture.h"

#include "codecs/bmp/bitmap_decoder.h"
#include "codecs/gif/gif_decoder.h"
#include "codecs/icon/icon_decoder.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/pcx/pcx_decoder.h"
#include "codecs/picture_kind.h"
#include "codecs/png/png_decoder.h"
#include "codecs/webp/webp_decoder.h"

namespace pelorine {
namespace {

// Kinds whose pictures are small enough, or whose rows come out of order, are
// decoded whole and then handed over.
std::optional<DecodedPicture> DecodeWhole(PictureKind kind, Bytes bytes,
                                          const DecodeLimits& limits) {
  switch (kind) {
    case PictureKind::kBitmap:
      return DecodeBitmap(bytes, limits);
    case PictureKind::kIcon:
    case PictureKind::kCursor:
      return DecodeIcon(bytes, limits);
    case PictureKind::kGif:
      return DecodeGif(bytes, limits);
    case PictureKind::kPcx8:
    case PictureKind::kPcx1:
    case PictureKind::kPcxFewColours:
      return DecodePcx(bytes, limits);
    case PictureKind::kJpeg:
    case PictureKind::kPng:
    case PictureKind::kWebp:
    case PictureKind::kNone:
      break;
  }
  return std::nullopt;
}

// Photographs, screenshots and web pictures are the ones that get huge:
// their rows go on as the library makes them. Null for the other kinds.
RowDecoder RowDecoderFor(PictureKind kind) {
  switch (kind) {
    case PictureKind::kJpeg:
      return DecodeJpegRows;
    case PictureKind::kPng:
      return DecodePngRows;
    case PictureKind::kWebp:
      return DecodeWebpRows;
    default:
      return nullptr;
  }
}

}  // namespace

bool DecodePictureRows(Bytes bytes, PictureRowSink& sink,
                       const DecodeLimits& limits) {
  const PictureKind kind = RecognisePicture(bytes);
  if (const RowDecoder decode_rows = RowDecoderFor(kind)) {
    return decode_rows(bytes, limits, sink);
  }
  const std::optional<DecodedPicture> picture =
      DecodeWhole(kind, bytes, limits);
  return picture && SendRows(*picture, sink);
}

std::optional<DecodedPicture> DecodePicture(Bytes bytes,
                                            const DecodeLimits& limits) {
  const PictureKind kind = RecognisePicture(bytes);
  if (const RowDecoder decode_rows = RowDecoderFor(kind)) {
    return CollectRows(decode_rows, bytes, limits);
  }
  return DecodeWhole(kind, bytes, limits);
}

}  // namespace pelorine
