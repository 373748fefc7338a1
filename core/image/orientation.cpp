/*
 * Reads the orientation tag from an EXIF block and applies an orientation to a decoded picture.
 * TiffReader reads numbers in the byte order the TIFF header names. ExifOrientation walks the
 * first directory's 12-byte entries with bounds checks, and anything unexpected gives kAsStored.
 * Orient copies each shown pixel, and its alpha, from the stored position that the orientation
 * maps it to.
 */
#include "image/orientation.h"

#include <cstring>
#include <string_view>

namespace pelorine {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// Reads the TIFF numbers of one byte order.
struct TiffReader {
  Bytes bytes;
  bool big_endian;

  bool has(size_t offset, size_t size) const {
    return offset <= bytes.size() && size <= bytes.size() - offset;
  }
  // Big-endian takes bytes in order; little-endian takes them from the last one. The bytes 2A 00
  // read 42 under "II". The offsets are not checked here, so callers test `has` or the 8-byte
  // minimum first.
  uint32_t number(size_t offset, size_t size) const {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      const uint32_t byte = bytes[offset + (big_endian ? i : size - 1 - i)];
      value = value << 8 | byte;
    }
    return value;
  }
};

}  // namespace

Orientation ExifOrientation(Bytes exif) {
  // Some writers keep the JPEG segment's "Exif\0\0" in PNG and WebP files.
  constexpr std::string_view kExifPrefix("Exif\0\0", 6);
  if (exif.size() >= kExifPrefix.size() &&
      std::memcmp(exif.data(), kExifPrefix.data(), kExifPrefix.size()) == 0) {
    exif = exif.subspan(kExifPrefix.size());
  }
  if (exif.size() < 8) return kAsStored;
  const bool big_endian = exif[0] == 'M' && exif[1] == 'M';
  if (!big_endian && !(exif[0] == 'I' && exif[1] == 'I')) return kAsStored;
  const TiffReader tiff{exif, big_endian};
  if (tiff.number(2, 2) != 42) return kAsStored;
  // The directory offset counts from the start of the TIFF header, after any "Exif" prefix has
  // been dropped.
  const size_t directory = tiff.number(4, 4);
  if (!tiff.has(directory, 2)) return kAsStored;
  const size_t entries = tiff.number(directory, 2);
  // The entry count comes from the file, but each entry is bounds-checked, so a count larger than
  // the block ends at the first entry that is missing.
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + 12 * i;
    if (!tiff.has(entry, 12)) return kAsStored;
    // Only the first orientation entry is used.
    if (tiff.number(entry, 2) != kOrientationTag) continue;
    if (tiff.number(entry + 2, 2) != kShortType) return kAsStored;
    // A SHORT value lies in the first two bytes of the entry's 4-byte value field, read in the
    // file's byte order.
    const uint32_t value = tiff.number(entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value)
                                    : kAsStored;
  }
  return kAsStored;
}

Decoded<DecodedPicture> Orient(const DecodedPicture& picture,
                               Orientation orientation) {
  const int width = picture.width();
  const int height = picture.height();
  const bool swaps_sides = orientation >= 5 && orientation <= 8;
  Decoded<DecodedPicture> turned =
      AllocatePicture(swaps_sides ? height : width,
                      swaps_sides ? width : height, !picture.opaque(), {});
  if (!turned) return turned;
  const int turned_width = turned->width();
  for (int y = 0; y < turned->height(); ++y) {
    for (int x = 0; x < turned_width; ++x) {
      // The stored pixel that shows at (x, y).
      int source_x = x;
      int source_y = y;
      switch (orientation) {
        case 2:
          source_x = width - 1 - x;
          break;
        case 3:
          source_x = width - 1 - x;
          source_y = height - 1 - y;
          break;
        case 4:
          source_y = height - 1 - y;
          break;
        case 5:
          source_x = y;
          source_y = x;
          break;
        case 6:
          // For 6, turning a 4 x 3 picture gives 3 x 4, and (0, 0) shows the stored pixel (0, 2),
          // its bottom-left corner, as a quarter turn clockwise needs.
          source_x = y;
          source_y = height - 1 - x;
          break;
        case 7:
          source_x = width - 1 - y;
          source_y = height - 1 - x;
          break;
        case 8:
          source_x = width - 1 - y;
          source_y = x;
          break;
        default:
          break;
      }
      turned->image.set(x, y, picture.image.at(source_x, source_y));
      if (!picture.opaque()) {
        // The source alpha is indexed with the stored width and the target alpha with the turned
        // width.
        turned->alpha[static_cast<size_t>(y) * turned_width + x] =
            picture.alpha[static_cast<size_t>(source_y) * width + source_x];
      }
    }
  }
  return turned;
}

}  // namespace pelorine
