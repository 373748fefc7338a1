#include "codecs/bmp/bitmap_decoder.h"

#include <string>
#include <string_view>

#include "codecs/bmp/dib_pixels.h"
#include "image/byte_reader.h"

namespace pelorine {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelOffsetField = 10;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr std::string_view kKind = "Windows bitmap";

struct BitmapHeader {
  int64_t width = 0;
  // Negative for rows stored top to bottom.
  int64_t height = 0;
  int bits_per_pixel = 0;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  uint32_t header_size = 0;
  size_t colour_entry_size = 0;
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

}  // namespace

Decoded<DecodedPicture> DecodeBitmap(Bytes bytes, const DecodeLimits& limits) {
  const ByteReader reader(bytes);
  if (reader.u8(0) != 'B' || reader.u8(1) != 'M') return NotAPicture();
  const auto pixel_offset = reader.u32(kPixelOffsetField);
  if (!pixel_offset) return CutShort(kKind);
  const Decoded<BitmapHeader> header = ReadBitmapHeader(reader);
  if (!header) return header.failure();
  if (header->compression != 0) {
    return NotSupported(DibCompressionName(header->compression));
  }
  if (!IsSupportedDibDepth(header->bits_per_pixel)) {
    return NotSupported("Windows bitmap of " +
                        std::to_string(header->bits_per_pixel) +
                        " bits per pixel");
  }

  const bool top_down = header->height < 0;
  const int64_t height = top_down ? -header->height : header->height;
  if (const DecodeStatus size =
          CheckPictureSize(kKind, header->width, height, limits);
      !size) {
    return size.failure();
  }
  // Within the limits, the size of the pixel array cannot overflow.
  const size_t pixel_bytes =
      *DibPixelArraySize(header->width, height, header->bits_per_pixel);
  const auto pixels = reader.slice(*pixel_offset, pixel_bytes);
  if (!pixels) return CutShort(kKind);

  // The table ends where the pixels start when they follow it; entries that
  // it cannot hold read as black.
  const size_t table_start = kFileHeaderSize + header->header_size;
  const size_t table_end =
      *pixel_offset >= table_start ? *pixel_offset : bytes.size();
  const Palette palette = ReadDibPalette(
      bytes.subspan(table_start, table_end - table_start),
      header->colour_entry_size,
      DibColourTableEntries(header->colours_used, header->bits_per_pixel));

  Decoded<DecodedPicture> picture =
      AllocatePicture(header->width, height, false, limits);
  if (!picture) return picture;
  if (!DecodeDibPixels(*pixels, header->bits_per_pixel, top_down, palette,
                       picture->image)) {
    return CutShort(kKind);
  }
  return picture;
}

}  // namespace pelorine
