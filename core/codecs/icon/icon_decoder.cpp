#include "codecs/icon/icon_decoder.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/bmp/dib_pixels.h"
#include "codecs/png/png_decoder.h"
#include "image/byte_reader.h"

namespace pelorine {
namespace {

constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;
constexpr uint8_t kCanvasEntryWidth = 32;
constexpr uint8_t kCanvasEntryMinimumColours = 16;
constexpr uint32_t kMinimumDibHeaderSize = 40;
constexpr size_t kColourEntrySize = 4;
constexpr std::string_view kKind = "icon";

// The number of directory entries, or why there are none to read.
Decoded<size_t> ReadEntryCount(const ByteReader& reader) {
  const auto reserved = reader.u16(0);
  const auto type = reader.u16(2);
  const auto count = reader.u16(4);
  if (reserved != 0 || !type || !count || *count == 0) return NotAPicture();
  if (*type != kIconType && *type != kCursorType) return NotAPicture();
  if (!reader.contains(kDirectoryHeaderSize, *count * kEntrySize)) {
    return CutShort(kKind);
  }
  return size_t{*count};
}

size_t EntryAt(size_t index) {
  return kDirectoryHeaderSize + index * kEntrySize;
}

size_t CanvasEntry(const ByteReader& reader, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (reader.u8(EntryAt(i)) == kCanvasEntryWidth &&
        *reader.u8(EntryAt(i) + 2) >= kCanvasEntryMinimumColours) {
      return i;
    }
  }
  return count - 1;
}

// Bit 1 of the AND mask lets the background show through.
void ApplyAndMask(Bytes mask, DecodedPicture& picture) {
  const size_t width = picture.width();
  const int height = picture.height();
  const size_t stride = *DibRowStride(picture.width(), 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = mask.data() + (height - 1 - y) * stride;
    uint8_t* alpha = picture.alpha.data() + y * width;
    for (size_t x = 0; x < width; ++x) {
      alpha[x] = PackedIndex(row, x, 1) ? kTransparent : kOpaque;
    }
  }
}

bool HasAlphaChannel(const DecodedPicture& picture) {
  return std::any_of(picture.alpha.begin(), picture.alpha.end(),
                     [](uint8_t value) { return value != 0; });
}

// A device-independent bitmap entry: the header's height covers the colour
// image and the AND mask below it, both stored bottom-up.
Decoded<DecodedPicture> DecodeDibEntry(Bytes data, const DecodeLimits& limits) {
  const ByteReader dib(data);
  const auto header_size = dib.u32(0);
  if (!header_size || !dib.contains(0, *header_size)) return CutShort(kKind);
  if (*header_size < kMinimumDibHeaderSize) {
    return Damaged(
        kKind, "an entry header of " + std::to_string(*header_size) + " bytes");
  }
  // The whole header lies in the entry, so none of these reads fails.
  const int64_t width = *dib.i32(4);
  const int32_t stored_height = *dib.i32(8);
  const int bits_per_pixel = *dib.u16(14);
  const uint32_t compression = *dib.u32(16);
  const uint32_t colours_used = *dib.u32(32);
  if (compression != 0) return NotSupported(DibCompressionName(compression));
  if (!IsSupportedDibDepth(bits_per_pixel)) {
    return NotSupported("icon of " + std::to_string(bits_per_pixel) +
                        " bits per pixel");
  }
  const int64_t height = stored_height / 2;
  if (const DecodeStatus size = CheckPictureSize(kKind, width, height, limits);
      !size) {
    return size.failure();
  }

  const size_t table_entries =
      DibColourTableEntries(colours_used, bits_per_pixel);
  const size_t table_size = table_entries * kColourEntrySize;
  const auto table = dib.slice(*header_size, table_size);
  if (!table) return CutShort(kKind);
  const size_t colour_offset = *header_size + table_size;
  // Within the limits, none of these sizes overflows.
  const size_t colour_size = *DibPixelArraySize(width, height, bits_per_pixel);
  const size_t colour_stride = *DibRowStride(width, bits_per_pixel);
  const auto colour_pixels = dib.slice(colour_offset, colour_size);
  if (!colour_pixels) return CutShort(kKind);
  // The colour image lies in the entry, so this offset cannot overflow.
  const size_t mask_offset = colour_offset + colour_stride * height;
  const auto mask =
      dib.slice(mask_offset, *DibPixelArraySize(width, height, 1));

  Decoded<DecodedPicture> picture =
      AllocatePicture(width, height, true, limits);
  if (!picture) return picture;
  const Palette palette =
      ReadDibPalette(*table, kColourEntrySize, table_entries);
  // 32-bit pixels leave their fourth byte in the alpha plane; it stands
  // unless every byte of it is 0, when the mask decides instead.
  std::span<uint8_t> fourth_bytes;
  if (bits_per_pixel == 32) fourth_bytes = picture->alpha;
  if (!DecodeDibPixels(*colour_pixels, bits_per_pixel, false, palette,
                       picture->image, fourth_bytes)) {
    return CutShort(kKind);
  }
  if (bits_per_pixel == 32 && HasAlphaChannel(*picture)) return picture;
  if (!mask) return CutShort(kKind);
  ApplyAndMask(*mask, *picture);
  return picture;
}

// The bytes of an entry, when they lie in the file. ReadEntryCount has
// checked that the whole directory does.
std::optional<Bytes> EntryData(const ByteReader& reader, size_t index) {
  const uint32_t size = *reader.u32(EntryAt(index) + 8);
  const uint32_t offset = *reader.u32(EntryAt(index) + 12);
  return reader.slice(offset, size);
}

Decoded<DecodedPicture> DecodeEntry(const ByteReader& reader, size_t index,
                                    const DecodeLimits& limits) {
  const auto data = EntryData(reader, index);
  if (!data) return CutShort(kKind);
  if (HasPngSignature(*data)) return DecodePng(*data, limits);
  return DecodeDibEntry(*data, limits);
}

}  // namespace

Decoded<DecodedPicture> DecodeIcon(Bytes bytes, const DecodeLimits& limits) {
  const ByteReader reader(bytes);
  const Decoded<size_t> count = ReadEntryCount(reader);
  if (!count) return count.failure();
  return DecodeEntry(reader, CanvasEntry(reader, *count), limits);
}

// All entries together stay within the pixel limit, so that a directory
// pointing many entries at the same huge image cannot exhaust the memory.
std::vector<DecodedPicture> DecodeAllIconEntries(Bytes bytes,
                                                 const DecodeLimits& limits) {
  std::vector<DecodedPicture> pictures;
  const ByteReader reader(bytes);
  const auto count = ReadEntryCount(reader);
  if (!count) return pictures;
  DecodeLimits remaining = limits;
  for (size_t i = 0; i < *count && remaining.max_pixels > 0; ++i) {
    Decoded<DecodedPicture> picture = DecodeEntry(reader, i, remaining);
    if (!picture) continue;
    remaining.max_pixels -= static_cast<uint64_t>(picture->width()) *
                            static_cast<uint64_t>(picture->height());
    try {
      pictures.push_back(std::move(*picture));
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return pictures;
}

std::optional<DecodeMemory> IconDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink) {
  const ByteReader reader(bytes);
  const Decoded<size_t> count = ReadEntryCount(reader);
  if (!count) return std::nullopt;
  const auto data = EntryData(reader, CanvasEntry(reader, *count));
  if (!data) return std::nullopt;
  if (HasPngSignature(*data)) {
    // The PNG decoder's own, and the picture it is gathered into.
    std::optional<DecodeMemory> memory = PngDecodeMemory(*data, limits, sink);
    if (memory) memory->bytes += PixelBytes(memory->width, memory->height, 4);
    return memory;
  }
  const ByteReader dib(*data);
  const auto width = dib.i32(4);
  const auto stored_height = dib.i32(8);
  if (!width || !stored_height) return std::nullopt;
  return WholePictureMemory(*width, *stored_height / 2, true, limits);
}

}  // namespace pelorine
