#include "codecs/bmp/bitmap_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codecs/bmp/bitmap_bit_fields.h"
#include "codecs/bmp/bitmap_run_length.h"
#include "codecs/bmp/dib_pixels.h"
#include "image/byte_reader.h"

namespace pelorine {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelOffsetField = 10;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr std::string_view kKind = "Windows bitmap";

constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
// Headers of this size and longer (from Windows' V2 header on) hold the
// bit-field masks from their byte 40 on; a 40-byte header is followed by
// them.
constexpr uint32_t kHeaderWithMasks = 52;
constexpr size_t kMasksInHeader = 40;

struct BitmapHeader {
  int64_t width = 0;
  // Negative for rows stored top to bottom.
  int64_t height = 0;
  int bits_per_pixel = 0;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  uint32_t header_size = 0;
  size_t colour_entry_size = 0;

  bool run_length() const {
    return compression == kRle8 || compression == kRle4;
  }
  bool bit_fields() const {
    return compression == kBitFields || compression == kAlphaBitFields;
  }
  // The masks that follow a short header, before the colour table.
  size_t masks_after_header() const {
    if (!bit_fields() || header_size >= kHeaderWithMasks) return 0;
    return compression == kAlphaBitFields ? 16 : 12;
  }
};

// The Windows headers of 40, 52, 56, 108 and 124 bytes, and the OS/2 2.x
// header of 16 to 64 bytes, whose fields lie where the 40-byte header has
// the same ones; a shortened OS/2 header leaves out the fields at its end.
bool IsInfoHeaderSize(uint32_t size) {
  constexpr uint32_t kShortestOs2Header = 16;
  constexpr uint32_t kLongestOs2Header = 64;
  return (size >= kShortestOs2Header && size <= kLongestOs2Header) ||
         size == 108 || size == 124;
}

// A 32-bit field at `offset` in the header, or 0 when a shortened header
// leaves it out.
uint32_t FieldOrZero(const ByteReader& reader, size_t header_at,
                     uint32_t header_size, size_t offset) {
  return offset + 4 <= header_size ? *reader.u32(header_at + offset) : 0;
}

// The planes field is not checked: it carries no information that decoding
// needs, and writers that leave it 0 are otherwise sound.
Decoded<BitmapHeader> ReadBitmapHeader(const ByteReader& reader) {
  const size_t at = kFileHeaderSize;
  const auto header_size = reader.u32(at);
  if (!header_size || !reader.contains(at, *header_size)) {
    return CutShort(kKind);
  }
  // The whole header lies in the file, so none of the reads below fails.
  BitmapHeader header;
  header.header_size = *header_size;
  if (*header_size == kCoreHeaderSize) {
    // The OS/2 header has unsigned 16-bit sides, always bottom-up, and
    // 3-byte colour-table entries.
    header.width = *reader.u16(at + 4);
    header.height = *reader.u16(at + 6);
    header.bits_per_pixel = *reader.u16(at + 10);
    header.colour_entry_size = 3;
    return header;
  }
  if (!IsInfoHeaderSize(*header_size)) {
    return NotSupported("Windows bitmap header of " +
                        std::to_string(*header_size) + " bytes");
  }
  header.width = *reader.i32(at + 4);
  header.height = *reader.i32(at + 8);
  header.bits_per_pixel = *reader.u16(at + 14);
  header.compression = FieldOrZero(reader, at, *header_size, 16);
  header.colours_used = FieldOrZero(reader, at, *header_size, 32);
  header.colour_entry_size = 4;
  return header;
}

// Each compression goes with its depths: run-length encoding with the one
// it packs, bit fields with 16 and 32 bits; uncompressed pixels of 16 bits
// are five bits a channel.
DecodeStatus CheckCompression(const BitmapHeader& header) {
  const int bits = header.bits_per_pixel;
  bool depth_fits = false;
  switch (header.compression) {
    case kUncompressed:
      if (bits == 16 || IsSupportedDibDepth(bits)) return {};
      return NotSupported("Windows bitmap of " + std::to_string(bits) +
                          " bits per pixel");
    case kRle8:
      depth_fits = bits == 8;
      break;
    case kRle4:
      depth_fits = bits == 4;
      break;
    case kBitFields:
    case kAlphaBitFields:
      depth_fits = bits == 16 || bits == 32;
      break;
    default:
      return NotSupported(DibCompressionName(header.compression));
  }
  if (depth_fits) return {};
  return NotSupported(DibCompressionName(header.compression) + " at " +
                      std::to_string(bits) + " bits per pixel");
}

// The masks of a bit-field bitmap, inside its header or right after it; the
// 5-5-5 layout of uncompressed 16-bit pixels otherwise.
Decoded<BitFieldMasks> ReadMasks(const ByteReader& reader,
                                 const BitmapHeader& header) {
  if (!header.bit_fields()) return kFiveFiveFive;
  const size_t at = kFileHeaderSize + (header.header_size >= kHeaderWithMasks
                                           ? kMasksInHeader
                                           : header.header_size);
  const auto red = reader.u32(at);
  const auto green = reader.u32(at + 4);
  const auto blue = reader.u32(at + 8);
  if (!red || !green || !blue) return CutShort(kKind);
  return BitFieldMasks{*red, *green, *blue};
}

}  // namespace

Decoded<DecodedPicture> DecodeBitmap(Bytes bytes, const DecodeLimits& limits) {
  const ByteReader reader(bytes);
  if (reader.u8(0) != 'B' || reader.u8(1) != 'M') return NotAPicture();
  const auto pixel_offset = reader.u32(kPixelOffsetField);
  if (!pixel_offset) return CutShort(kKind);
  const Decoded<BitmapHeader> header = ReadBitmapHeader(reader);
  if (!header) return header.failure();
  if (const DecodeStatus compression = CheckCompression(*header);
      !compression) {
    return compression.failure();
  }

  const bool top_down = header->height < 0;
  const int64_t height = top_down ? -header->height : header->height;
  if (const DecodeStatus size =
          CheckPictureSize(kKind, header->width, height, limits);
      !size) {
    return size.failure();
  }
  // The table ends where the pixels start when they follow it, and with the
  // file; entries that it cannot hold read as black.
  const size_t table_end = std::min<size_t>(
      *pixel_offset >= kFileHeaderSize + header->header_size ? *pixel_offset
                                                             : bytes.size(),
      bytes.size());
  const size_t table_start = std::min(
      kFileHeaderSize + header->header_size + header->masks_after_header(),
      table_end);
  const Palette palette = ReadDibPalette(
      bytes.subspan(table_start, table_end - table_start),
      header->colour_entry_size,
      DibColourTableEntries(header->colours_used, header->bits_per_pixel));

  if (header->run_length()) {
    if (*pixel_offset > bytes.size()) return CutShort(kKind);
    Decoded<DecodedPicture> picture =
        AllocatePicture(header->width, height, true, limits);
    if (!picture) return picture;
    const DecodeStatus pixels = DecodeBitmapRunLength(
        bytes.subspan(*pixel_offset), header->bits_per_pixel, top_down, palette,
        *picture);
    if (!pixels) return pixels.failure();
    return picture;
  }

  // Within the limits, the size of the pixel array cannot overflow.
  const size_t pixel_bytes =
      *DibPixelArraySize(header->width, height, header->bits_per_pixel);
  const auto pixels = reader.slice(*pixel_offset, pixel_bytes);
  if (!pixels) return CutShort(kKind);
  Decoded<DecodedPicture> picture =
      AllocatePicture(header->width, height, false, limits);
  if (!picture) return picture;
  const Decoded<BitFieldMasks> masks = ReadMasks(reader, *header);
  if (!masks) return masks.failure();
  const bool filled =
      header->bits_per_pixel == 16 || header->bit_fields()
          ? DecodeBitFieldPixels(*pixels, header->bits_per_pixel, top_down,
                                 *masks, picture->image)
          : DecodeDibPixels(*pixels, header->bits_per_pixel, top_down, palette,
                            picture->image);
  if (!filled) return CutShort(kKind);
  return picture;
}

std::optional<DecodeMemory> BitmapDecodeMemory(Bytes bytes,
                                               const DecodeLimits& limits,
                                               PictureRowSink& /*sink*/) {
  const Decoded<BitmapHeader> header = ReadBitmapHeader(ByteReader(bytes));
  if (!header) return std::nullopt;
  return WholePictureMemory(header->width, std::abs(header->height),
                            header->run_length(), limits);
}

}  // namespace pelorine
