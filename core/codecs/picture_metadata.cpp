/*
 * Reads an Exif orientation and an embedded ICC profile from JPEG, PNG and WebP files by walking
 * their segments or chunks, stopping quietly at the first length that runs past the bytes.
 * ReadPictureMetadata chooses the walker by signature; only the compressed PNG profile goes
 * through libspng. Failures leave the default orientation or an empty profile, never an error.
 */
#include "codecs/picture_metadata.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string_view>

#include "codecs/png/png_decoder.h"

namespace pelorine {
namespace {

bool StartsWith(Bytes bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() &&
         std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

uint32_t BigEndian(const uint8_t* at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | at[i];
  return value;
}

uint32_t LittleEndian32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
         uint32_t{at[3]} << 24;
}

// An allocation failure gives an empty vector instead of throwing.
std::vector<uint8_t> Copy(Bytes bytes) {
  try {
    return {bytes.begin(), bytes.end()};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// A profile too large for APP2 markers is split over several, each numbered
// and knowing how many there are; all must be there.
PictureMetadata JpegMetadata(Bytes bytes) {
  constexpr std::string_view kExif("Exif\0\0", 6);
  constexpr std::string_view kIcc("ICC_PROFILE\0", 12);
  PictureMetadata metadata;
  std::map<int, Bytes> profile_parts;
  size_t part_count = 0;
  // The walk starts after the two-byte start marker and continues while each segment begins with
  // 0xFF.
  size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const uint8_t marker = bytes[at + 1];
    // Markers without a length: fill bytes, restart markers, TEM.
    if (marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 1) {
      at += marker == 0xFF ? 1 : 2;
      continue;
    }
    // The image data starts: no more metadata segments.
    if (marker == 0xDA || marker == 0xD9) break;
    // The big-endian length counts itself but not the marker, so the data is length - 2 bytes from
    // at + 4 and the next marker is at at + 2 + length.
    const size_t length = BigEndian(&bytes[at + 2], 2);
    if (length < 2 || at + 2 + length > bytes.size()) break;
    const Bytes segment = bytes.subspan(at + 4, length - 2);
    // Later Exif segments are read only while no orientation other than kAsStored has been found.
    if (marker == 0xE1 && StartsWith(segment, kExif) &&
        metadata.orientation == kAsStored) {
      metadata.orientation = ExifOrientation(segment.subspan(kExif.size()));
    } else if (marker == 0xE2 && StartsWith(segment, kIcc) &&
               segment.size() > kIcc.size() + 2) {
      // After the identifier come the part's number and the part count; the last count seen is
      // kept, and a repeated number keeps its first part because emplace does not replace.
      part_count = segment[kIcc.size() + 1];
      profile_parts.emplace(segment[kIcc.size()],
                            segment.subspan(kIcc.size() + 2));
    }
    at += 2 + length;
  }
  // Parts must be numbered exactly 1 to part_count: a count of 2 with parts 0 and 1 passes the
  // size test but lacks part 2, so the profile is emptied.
  if (part_count == 0 || profile_parts.size() != part_count) return metadata;
  for (size_t number = 1; number <= part_count; ++number) {
    const auto part = profile_parts.find(static_cast<int>(number));
    if (part == profile_parts.end()) {
      metadata.icc_profile.clear();
      return metadata;
    }
    const std::vector<uint8_t> bytes_of_part = Copy(part->second);
    metadata.icc_profile.insert(metadata.icc_profile.end(),
                                bytes_of_part.begin(), bytes_of_part.end());
  }
  return metadata;
}

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// The profile is compressed; libspng inflates it, within the same limits as
// when the picture is decoded.
std::vector<uint8_t> PngProfile(Bytes bytes) {
  const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
  if (!context) return {};
  spng_iccp profile{};
  if (spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
      spng_set_chunk_limits(context.get(), size_t{16} << 20,
                            size_t{64} << 20) != 0 ||
      spng_get_iccp(context.get(), &profile) != 0) {
    return {};
  }
  return Copy(
      {reinterpret_cast<const uint8_t*>(profile.profile), profile.profile_len});
}

PictureMetadata PngMetadata(Bytes bytes) {
  PictureMetadata metadata;
  // Chunks: length, type, data, checksum; eXIf may come after the image
  // data.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const size_t length = BigEndian(&bytes[at], 4);
    // Written as a subtraction so a huge length cannot overflow; the loop already knows at + 12
    // fits.
    if (length > bytes.size() - at - 12) break;
    const Bytes type = bytes.subspan(at + 4, 4);
    if (StartsWith(type, "eXIf")) {
      metadata.orientation = ExifOrientation(bytes.subspan(at + 8, length));
      break;
    }
    if (StartsWith(type, "IEND")) break;
    at += 12 + length;
  }
  // libspng parses the buffer afresh, independent of the walk above.
  metadata.icc_profile = PngProfile(bytes);
  return metadata;
}

PictureMetadata WebpMetadata(Bytes bytes) {
  PictureMetadata metadata;
  // RIFF chunks: type, little-endian length, data padded to an even length.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const size_t length = LittleEndian32(&bytes[at + 4]);
    if (length > bytes.size() - at - 8) break;
    const Bytes type = bytes.subspan(at, 4);
    const Bytes data = bytes.subspan(at + 8, length);
    if (StartsWith(type, "EXIF")) metadata.orientation = ExifOrientation(data);
    if (StartsWith(type, "ICCP")) metadata.icc_profile = Copy(data);
    // An odd length is followed by a pad byte: a 5-byte chunk moves at by 8 + 5 + 1 = 14. A later
    // chunk of the same type replaces an earlier one's result.
    at += 8 + length + length % 2;
  }
  return metadata;
}

}  // namespace

PictureMetadata ReadPictureMetadata(Bytes bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    return JpegMetadata(bytes);
  }
  if (HasPngSignature(bytes)) return PngMetadata(bytes);
  if (StartsWith(bytes, "RIFF") && bytes.size() >= 12 &&
      StartsWith(bytes.subspan(8), "WEBP")) {
    return WebpMetadata(bytes);
  }
  return {};
}

}  // namespace pelorine
