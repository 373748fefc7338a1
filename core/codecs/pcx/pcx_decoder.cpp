#include "codecs/pcx/pcx_decoder.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "image/byte_reader.h"
#include "image/palette.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "PCX";
constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kLatestVersion = 5;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr size_t kHeaderPaletteOffset = 16;
// Version 3 files carry no palette: their 16 colours are the EGA defaults.
constexpr uint8_t kVersionWithoutPalette = 3;
constexpr Rgb kEgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF}};
// A CGA picture names its colours in the header: the background, one of
// the sixteen, in the top four bits of byte 16; in byte 19 the foreground
// palette (bit 6: green, red, brown or cyan, magenta, grey) and its
// intensity (bit 5).
constexpr size_t kCgaBackgroundOffset = kHeaderPaletteOffset;
constexpr size_t kCgaForegroundOffset = kHeaderPaletteOffset + 3;
constexpr size_t kPlanesOffset = 65;
constexpr size_t kBytesPerLineOffset = 66;
// A 256-colour palette trails the file: a marker byte, then 256 x R, G, B.
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr size_t kTrailingPaletteSize = 1 + 256 * 3;
constexpr uint8_t kRunFlags = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
constexpr size_t kLongestRun = kRunCountMask;

// How the planes of a scanline make a pixel: three planes of 8-bit red,
// green and blue, or index bits (plane 0 the lowest) into a palette kept
// where the layout says.
enum class PcxLayout {
  kRgbPlanes,      // 8 bits in three planes
  kTrailing256,    // 8 bits in one plane
  kBlackAndWhite,  // 1 bit in one plane
  kHeader16,       // 1 bit in two to four planes, or 4 bits in one
  kCga,            // 2 bits in one plane
};

std::optional<PcxLayout> LayoutOf(int bits_per_pixel, int planes) {
  if (bits_per_pixel == 8 && planes == 3) return PcxLayout::kRgbPlanes;
  if (planes == 1) {
    switch (bits_per_pixel) {
      case 8:
        return PcxLayout::kTrailing256;
      case 4:
        return PcxLayout::kHeader16;
      case 2:
        return PcxLayout::kCga;
      case 1:
        return PcxLayout::kBlackAndWhite;
    }
  }
  if (bits_per_pixel == 1 && planes >= 2 && planes <= 4) {
    return PcxLayout::kHeader16;
  }
  return std::nullopt;
}

// The most bytes that `size` bytes of run-length data can expand to: every
// pair a longest run, and a lone last byte a literal.
uint64_t MostDecodedBytes(size_t size) {
  return static_cast<uint64_t>(size / 2) * kLongestRun + size % 2;
}

// Run-length data decoded as one continuous stream: a run may go on past
// the end of one scanline into the next.
class RunLengthStream {
 public:
  explicit RunLengthStream(Bytes data) : data_(data) {}

  // Fills `out` completely, or gives false when the data ends first.
  bool Read(std::span<uint8_t> out) {
    size_t filled = 0;
    while (filled < out.size()) {
      if (run_left_ == 0 && !StartRun()) return false;
      const size_t taken = std::min(run_left_, out.size() - filled);
      std::fill_n(out.begin() + filled, taken, run_value_);
      filled += taken;
      run_left_ -= taken;
    }
    return true;
  }

 private:
  bool StartRun() {
    if (position_ >= data_.size()) return false;
    const uint8_t byte = data_[position_++];
    if ((byte & kRunFlags) != kRunFlags) {
      run_value_ = byte;
      run_left_ = 1;
      return true;
    }
    if (position_ >= data_.size()) return false;
    run_value_ = data_[position_++];
    run_left_ = byte & kRunCountMask;
    return true;
  }

  Bytes data_;
  size_t position_ = 0;
  uint8_t run_value_ = 0;
  size_t run_left_ = 0;
};

// The colours of an indexed picture are read once, from wherever its
// layout keeps them.
Palette ReadHeaderPalette(Bytes bytes, uint8_t version) {
  Palette palette{};
  for (size_t i = 0; i < 16; ++i) {
    const uint8_t* entry = bytes.data() + kHeaderPaletteOffset + i * 3;
    palette[i] = version == kVersionWithoutPalette
                     ? kEgaPalette[i]
                     : Rgb{entry[0], entry[1], entry[2]};
  }
  return palette;
}

Palette ReadCgaPalette(Bytes bytes) {
  const uint8_t foreground = bytes[kCgaForegroundOffset];
  const size_t second_palette = (foreground >> 6) & 1;
  const size_t bright = (foreground >> 5) & 1;
  Palette palette{};
  palette[0] = kEgaPalette[bytes[kCgaBackgroundOffset] >> 4];
  for (size_t i = 1; i < 4; ++i) {
    palette[i] = kEgaPalette[2 * i + second_palette + 8 * bright];
  }
  return palette;
}

Palette ReadTrailingPalette(Bytes trailing) {
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint8_t* entry = trailing.data() + 1 + i * 3;
    palette[i] = {entry[0], entry[1], entry[2]};
  }
  return palette;
}

// One decoded scanline (all planes, each `bytes_per_line` long) to pixels.
void ConvertScanline(PcxLayout layout, int bits_per_pixel, int planes,
                     const uint8_t* scanline, size_t bytes_per_line,
                     const Palette& palette, RgbImage& image, int y) {
  for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
    Rgb colour;
    if (layout == PcxLayout::kRgbPlanes) {
      colour = {scanline[x], scanline[bytes_per_line + x],
                scanline[2 * bytes_per_line + x]};
    } else {
      size_t index = 0;
      for (int plane = 0; plane < planes; ++plane) {
        index |=
            PackedIndex(scanline + plane * bytes_per_line, x, bits_per_pixel)
            << (plane * bits_per_pixel);
      }
      colour = palette[index];
    }
    image.set(static_cast<int>(x), y, colour);
  }
}

}  // namespace

Decoded<DecodedPicture> DecodePcx(Bytes bytes, const DecodeLimits& limits) {
  const ByteReader reader(bytes);
  if (!reader.contains(0, kHeaderSize)) return CutShort(kKind);
  // The whole header lies in the file, so none of these reads fails.
  const uint8_t version = *reader.u8(1);
  if (reader.u8(0) != kManufacturer) return NotAPicture();
  if (version > kLatestVersion) {
    return NotSupported("PCX version " + std::to_string(version));
  }
  if (reader.u8(2) != kRunLengthEncoding) {
    return NotSupported("PCX without run-length encoding");
  }
  const int bits_per_pixel = *reader.u8(3);
  const int64_t width = int64_t{*reader.u16(8)} - *reader.u16(4) + 1;
  const int64_t height = int64_t{*reader.u16(10)} - *reader.u16(6) + 1;
  const int planes = *reader.u8(kPlanesOffset);
  const size_t bytes_per_line = *reader.u16(kBytesPerLineOffset);
  const auto layout = LayoutOf(bits_per_pixel, planes);
  if (!layout) {
    return NotSupported("PCX of " + std::to_string(bits_per_pixel) +
                        " bits per pixel in " + std::to_string(planes) +
                        " planes");
  }
  if (const DecodeStatus size = CheckPictureSize(kKind, width, height, limits);
      !size) {
    return size.failure();
  }
  // Width and bits per pixel are small here, so these sizes cannot overflow.
  const size_t plane_row_bytes = (width * bits_per_pixel + 7) / 8;
  if (bytes_per_line < plane_row_bytes) {
    return Damaged(kKind, "scanlines shorter than the picture is wide");
  }
  const size_t scanline_bytes = planes * bytes_per_line;

  Bytes encoded = bytes.subspan(kHeaderSize);
  Palette palette{};
  switch (*layout) {
    case PcxLayout::kRgbPlanes:
      break;
    case PcxLayout::kTrailing256: {
      if (encoded.size() < kTrailingPaletteSize) return CutShort(kKind);
      const Bytes trailing = bytes.last(kTrailingPaletteSize);
      if (trailing[0] != kPaletteMarker) {
        return Damaged(kKind, "no 256-colour palette at the end");
      }
      palette = ReadTrailingPalette(trailing);
      encoded = encoded.first(encoded.size() - kTrailingPaletteSize);
      break;
    }
    case PcxLayout::kBlackAndWhite:
      palette[1] = {255, 255, 255};
      break;
    case PcxLayout::kHeader16:
      palette = ReadHeaderPalette(bytes, version);
      break;
    case PcxLayout::kCga:
      palette = ReadCgaPalette(bytes);
      break;
  }
  if (static_cast<uint64_t>(height) > UINT64_MAX / scanline_bytes ||
      scanline_bytes * static_cast<uint64_t>(height) >
          MostDecodedBytes(encoded.size())) {
    return CutShort(kKind);
  }

  Decoded<DecodedPicture> picture =
      AllocatePicture(width, height, false, limits);
  if (!picture) return picture;
  std::vector<uint8_t> scanline;
  try {
    scanline.resize(scanline_bytes);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
  RunLengthStream stream(encoded);
  for (int y = 0; y < picture->height(); ++y) {
    if (!stream.Read(scanline)) return CutShort(kKind);
    ConvertScanline(*layout, bits_per_pixel, planes, scanline.data(),
                    bytes_per_line, palette, picture->image, y);
  }
  return picture;
}

std::optional<DecodeMemory> PcxDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& /*sink*/) {
  const ByteReader reader(bytes);
  if (!reader.contains(0, kHeaderSize)) return std::nullopt;
  std::optional<DecodeMemory> memory = WholePictureMemory(
      int64_t{*reader.u16(8)} - *reader.u16(4) + 1,
      int64_t{*reader.u16(10)} - *reader.u16(6) + 1, false, limits);
  // The scanline of every plane.
  if (memory)
    memory->bytes +=
        size_t{*reader.u8(kPlanesOffset)} * *reader.u16(kBytesPerLineOffset);
  return memory;
}

}  // namespace pelorine
