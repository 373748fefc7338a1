/*
 * Recognises a picture file by its first bytes and finds the row decoder, memory reckoner,
 * extensions and MIME types for it, all from one table whose order is the order of testing. Kinds
 * whose decoders only make whole pictures are adapted to the row interface by SendWholePicture.
 * RecognisePicture rejects bytes shorter than kShortestHeader before any recogniser runs.
 */
#include "codecs/picture_formats.h"

#include <algorithm>
#include <array>

#include "codecs/bmp/bitmap_decoder.h"
#include "codecs/gif/gif_decoder.h"
#include "codecs/heif/heif_decoder.h"
#include "codecs/heif/heif_meta.h"
#include "codecs/icon/icon_decoder.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jxl/jxl_decoder.h"
#include "codecs/pcx/pcx_decoder.h"
#include "codecs/png/png_decoder.h"
#include "codecs/tiff/tiff_decoder.h"
#include "codecs/webp/webp_decoder.h"

namespace pelorine {
namespace {

// The icon, cursor and PCX recognisers read header[0] to header[5] with no size check of their
// own, so they rely on RecognisePicture testing this first.
constexpr size_t kShortestHeader = 6;

// Each signature char is compared as an unsigned byte, so chars above 0x7F in the literals match
// file bytes whatever the signedness of char.
bool StartsWith(Bytes bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin(),
                    [](char expected, uint8_t byte) {
                      return static_cast<uint8_t>(expected) == byte;
                    });
}

// Kinds whose decoders make the whole picture before any row is ready hand
// it over once it is complete.
template <Decoded<DecodedPicture> (*decode)(Bytes, const DecodeLimits&)>
DecodeStatus SendWholePicture(Bytes bytes, const DecodeLimits& limits,
                              PictureRowSink& sink) {
  // The whole decode runs before the sink hears anything, so a failure here reaches the sink not
  // at all and is returned unchanged.
  const Decoded<DecodedPicture> picture = decode(bytes, limits);
  if (!picture) return picture.failure();
  return SendRows(*picture, sink);
}

bool IsBitmap(Bytes header) { return StartsWith(header, "BM"); }

bool IsJpeg(Bytes header) { return StartsWith(header, "\xFF\xD8"); }

bool IsGif(Bytes header) {
  return StartsWith(header, "GIF87a") || StartsWith(header, "GIF89a");
}

// Icon and cursor files share a directory header: a reserved zero word, the
// resource type, and a count of the images that follow.
bool IsIconDirectory(Bytes header, uint8_t resource_type) {
  // Bytes 4 and 5 hold the image count, so a directory that lists no images is not recognised.
  return header[0] == 0 && header[1] == 0 && header[2] == resource_type &&
         header[3] == 0 && (header[4] != 0 || header[5] != 0);
}
bool IsIcon(Bytes header) { return IsIconDirectory(header, 1); }
bool IsCursor(Bytes header) { return IsIconDirectory(header, 2); }

// Run-length encoded files of every version up to 5, at 1, 2, 4 or 8 bits
// per pixel and plane.
bool IsPcx(Bytes header) {
  // header[1] is the version, header[2] must be 1 and header[3] is the bits per pixel and plane.
  const uint8_t bits = header[3];
  return header[0] == 0x0A && header[1] <= 5 && header[2] == 1 &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

bool IsPng(Bytes header) { return StartsWith(header, "\x89PNG\r\n"); }

// "RIFF", the size of what follows, "WEBP".
bool IsWebp(Bytes header) {
  // The form type lies at offset 8, beyond the six bytes kShortestHeader guarantees, hence the
  // extra size test; the RIFF size itself is not checked.
  return StartsWith(header, "RIFF") && header.size() >= 12 &&
         StartsWith(header.subspan(8), "WEBP");
}

// "II" and 42 (or 43 for BigTIFF) little-endian, "MM" and the same
// big-endian.
bool IsTiff(Bytes header) {
  return StartsWith(header, "II*\0") || StartsWith(header, "MM\0*") ||
         StartsWith(header, "II+\0") || StartsWith(header, "MM\0+");
}

// The bare codestream, or the container's signature box.
bool IsJxl(Bytes header) {
  // The container signature holds zero bytes, so its length of 12 is given explicitly rather than
  // found from the literal.
  return StartsWith(header, "\xFF\x0A") ||
         StartsWith(header, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12));
}

// An ftyp box first, whose major brand or one of whose compatible brands
// is a still picture or sequence of HEVC or AV1; only the box's own bytes
// are looked at.
bool IsHeif(Bytes header) {
  constexpr size_t kMajorBrandEnd = 12;
  constexpr size_t kCompatibleBrands = 16;
  if (header.size() < kMajorBrandEnd || !StartsWith(header.subspan(4), "ftyp"))
    return false;
  // The box size is the first four bytes, big-endian; a box under 16 bytes cannot hold its size,
  // type, major brand and minor version.
  const uint32_t box_size = static_cast<uint32_t>(header[0]) << 24 |
                            static_cast<uint32_t>(header[1]) << 16 |
                            static_cast<uint32_t>(header[2]) << 8 | header[3];
  if (box_size < kCompatibleBrands) return false;
  // Brands are read only up to the box's end or the end of the bytes given, whichever is first: a
  // 24-byte box in a 32-byte header reads words at 8 (the major brand), 16 and 20, skipping 12.
  const size_t end = std::min<size_t>(box_size, header.size());
  for (size_t at = 8; at + 4 <= end; at += 4) {
    if (at == 12) continue;  // the minor version
    const uint32_t brand = static_cast<uint32_t>(header[at]) << 24 |
                           static_cast<uint32_t>(header[at + 1]) << 16 |
                           static_cast<uint32_t>(header[at + 2]) << 8 |
                           header[at + 3];
    for (const char* known : {"heic", "heix", "heim", "heis", "hevc", "hevx",
                              "mif1", "msf1", "avif", "avis"}) {
      if (brand == FourCc(known)) return true;
    }
  }
  return false;
}

constexpr std::string_view kJpegExtensions[] = {"jpg", "jpeg", "jpe"};
constexpr std::string_view kJpegTypes[] = {"image/jpeg"};
constexpr std::string_view kBitmapExtensions[] = {"bmp", "dib"};
constexpr std::string_view kBitmapTypes[] = {"image/bmp"};
constexpr std::string_view kGifExtensions[] = {"gif"};
constexpr std::string_view kGifTypes[] = {"image/gif"};
constexpr std::string_view kIconExtensions[] = {"ico"};
constexpr std::string_view kIconTypes[] = {"image/vnd.microsoft.icon"};
constexpr std::string_view kCursorExtensions[] = {"cur"};
constexpr std::string_view kCursorTypes[] = {"image/x-win-bitmap"};
constexpr std::string_view kPcxExtensions[] = {"pcx"};
constexpr std::string_view kPcxTypes[] = {"image/vnd.zbrush.pcx"};
constexpr std::string_view kPngExtensions[] = {"png"};
constexpr std::string_view kPngTypes[] = {"image/png"};
constexpr std::string_view kWebpExtensions[] = {"webp"};
constexpr std::string_view kWebpTypes[] = {"image/webp"};
constexpr std::string_view kTiffExtensions[] = {"tif", "tiff"};
constexpr std::string_view kTiffTypes[] = {"image/tiff"};
constexpr std::string_view kJxlExtensions[] = {"jxl"};
constexpr std::string_view kJxlTypes[] = {"image/jxl"};
constexpr std::string_view kHeifExtensions[] = {"heic", "heif", "avif", "hif"};
constexpr std::string_view kHeifTypes[] = {"image/heif", "image/heic",
                                           "image/avif"};

// The first recogniser in this order that accepts the bytes wins; icon and cursor share DecodeIcon
// and its reckoner and differ only in the resource type they test for.
const PictureFormat kPictureFormats[] = {
    {"JPEG", IsJpeg, DecodeJpegRows, JpegDecodeMemory, kJpegExtensions,
     kJpegTypes},
    {"Windows bitmap", IsBitmap, SendWholePicture<DecodeBitmap>,
     BitmapDecodeMemory, kBitmapExtensions, kBitmapTypes},
    {"GIF", IsGif, SendWholePicture<DecodeGif>, GifDecodeMemory, kGifExtensions,
     kGifTypes},
    {"icon", IsIcon, SendWholePicture<DecodeIcon>, IconDecodeMemory,
     kIconExtensions, kIconTypes},
    {"cursor", IsCursor, SendWholePicture<DecodeIcon>, IconDecodeMemory,
     kCursorExtensions, kCursorTypes},
    {"PCX", IsPcx, SendWholePicture<DecodePcx>, PcxDecodeMemory, kPcxExtensions,
     kPcxTypes},
    {"PNG", IsPng, DecodePngRows, PngDecodeMemory, kPngExtensions, kPngTypes},
    {"WebP", IsWebp, DecodeWebpRows, WebpDecodeMemory, kWebpExtensions,
     kWebpTypes},
    {"TIFF", IsTiff, DecodeTiffRows, TiffDecodeMemory, kTiffExtensions,
     kTiffTypes},
    {"JPEG XL", IsJxl, DecodeJxlRows, JxlDecodeMemory, kJxlExtensions,
     kJxlTypes},
    {"HEIF", IsHeif, DecodeHeifRows, HeifDecodeMemory, kHeifExtensions,
     kHeifTypes},
};

}  // namespace

// The span views a static table, so it and any pointer into it stay valid for the program's life.
std::span<const PictureFormat> PictureFormats() { return kPictureFormats; }

const PictureFormat* RecognisePicture(Bytes bytes) {
  if (bytes.size() < kShortestHeader) return nullptr;
  for (const PictureFormat& format : kPictureFormats) {
    if (format.recognise(bytes)) return &format;
  }
  return nullptr;
}

std::string PictureFormatList() {
  std::string list;
  const std::span<const PictureFormat> formats = PictureFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    // Names are joined by ", " except the last, which follows " and ": with three kinds, i = 1
    // adds ", " since 2 < 3 and i = 2 adds " and "; one kind gives its name alone.
    if (i > 0) list += i + 1 < formats.size() ? ", " : " and ";
    list += formats[i].name;
  }
  return list;
}

}  // namespace pelorine
