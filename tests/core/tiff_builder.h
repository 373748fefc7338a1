#pragma once

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelorine::test {

// Writes TIFF files for the tests with libtiff's own writer.

struct TiffLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t photometric = PHOTOMETRIC_RGB;
  uint16_t samples = 3;  // a pixel, alpha among them
  uint16_t bits = 8;     // a sample
  uint16_t sample_format = SAMPLEFORMAT_UINT;
  uint16_t compression = COMPRESSION_NONE;
  uint16_t alpha = EXTRASAMPLE_UNSPECIFIED;  // the last sample's, if extra
  uint16_t orientation = ORIENTATION_TOPLEFT;
  uint16_t planar = PLANARCONFIG_CONTIG;
  uint32_t rows_per_strip = 3;
  uint32_t tile_side = 0;  // tiled when not 0 (a multiple of 16)
  bool big_tiff = false;
  // 8-bit samples, interleaved, rows top first; TestSample's when empty.
  std::vector<uint8_t> pixels = {};
};

// Sample `s` of pixel (x, y): values that vary across the picture, in each
// sample differently, over the whole range of `bits`.
inline uint32_t TestSample(uint32_t x, uint32_t y, uint32_t s, uint16_t bits) {
  const uint64_t values = uint64_t{1} << bits;
  return static_cast<uint32_t>(uint64_t{x * 37 + y * 101 + s * 61 + x * y * 7} *
                               2654435761u % values);
}

// Stores sample `index` of a row at `bits` a sample: whole bytes in the
// machine's order, as libtiff takes them, narrower and odd depths packed most
// significant bit first.
inline void PackSample(std::vector<uint8_t>& row, size_t index, uint32_t value,
                       uint16_t bits) {
  if (bits % 8 == 0 && bits <= 32) {
    if (bits == 8) row[index] = static_cast<uint8_t>(value);
    if (bits == 16) {
      const auto sample = static_cast<uint16_t>(value);
      std::memcpy(row.data() + index * 2, &sample, 2);
    }
    if (bits == 32) std::memcpy(row.data() + index * 4, &value, 4);
    return;
  }
  for (uint16_t b = 0; b < bits; ++b) {
    const size_t bit = index * bits + b;
    if (value >> (bits - 1 - b) & 1) {
      row[bit / 8] |= static_cast<uint8_t>(0x80 >> bit % 8);
    }
  }
}

// `count` pixels of row `y` from column `left` on, of one plane (of all
// samples when they are interleaved), packed as the file stores them.
inline std::vector<uint8_t> PackedRow(const TiffLayout& layout, uint32_t plane,
                                      uint32_t left, uint32_t y,
                                      uint32_t count) {
  const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
  const uint32_t samples = separate ? 1 : layout.samples;
  std::vector<uint8_t> row((size_t{count} * samples * layout.bits + 7) / 8);
  for (uint32_t x = 0; x < count; ++x) {
    for (uint32_t s = 0; s < samples; ++s) {
      const uint32_t sample = separate ? plane : s;
      uint32_t value = 0;
      if (layout.pixels.empty()) {
        value = TestSample(left + x, y, sample, layout.bits);
      } else if (left + x < layout.width && y < layout.height) {
        value =
            layout
                .pixels[(size_t{y} * layout.width + left + x) * layout.samples +
                        sample];
      }
      PackSample(row, x * samples + s, value, layout.bits);
    }
  }
  return row;
}

// The file's bytes. A palette picture gets a colour map whose entries
// differ in every channel.
inline std::vector<uint8_t> EncodeTiff(const TiffLayout& layout) {
  const std::string path =
      testing::TempDir() + "pelorine_tiff_" + std::to_string(getpid()) + ".tif";
  TIFF* tiff = TIFFOpen(path.c_str(), layout.big_tiff ? "w8" : "w");
  EXPECT_NE(tiff, nullptr);
  if (tiff == nullptr) return {};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, layout.height);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, layout.sample_format);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
  if (layout.photometric == PHOTOMETRIC_YCBCR &&
      layout.compression == COMPRESSION_JPEG) {
    // The pixels given are RGB; the JPEG codec converts and subsamples.
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (layout.alpha != EXTRASAMPLE_UNSPECIFIED) {
    const uint16_t extra[] = {layout.alpha};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (layout.photometric == PHOTOMETRIC_PALETTE) {
    const size_t entries = size_t{1} << layout.bits;
    std::vector<uint16_t> red(entries), green(entries), blue(entries);
    for (size_t i = 0; i < entries; ++i) {
      red[i] = static_cast<uint16_t>(i * 65535 / (entries - 1));
      green[i] = static_cast<uint16_t>((i * 40503) % 65536);
      blue[i] = static_cast<uint16_t>(65535 - red[i]);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
  const uint32_t planes = separate ? layout.samples : 1;
  if (layout.tile_side == 0) {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rows_per_strip);
    for (uint32_t plane = 0; plane < planes; ++plane) {
      for (uint32_t y = 0; y < layout.height; ++y) {
        std::vector<uint8_t> row = PackedRow(layout, plane, 0, y, layout.width);
        EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), y,
                                    static_cast<uint16_t>(plane)),
                  1);
      }
    }
  } else {
    const uint32_t side = layout.tile_side;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    for (uint32_t plane = 0; plane < planes; ++plane) {
      for (uint32_t top = 0; top < layout.height; top += side) {
        for (uint32_t left = 0; left < layout.width; left += side) {
          std::vector<uint8_t> tile;
          for (uint32_t y = top; y < top + side; ++y) {
            const std::vector<uint8_t> row =
                PackedRow(layout, plane, left, y, side);
            tile.insert(tile.end(), row.begin(), row.end());
          }
          EXPECT_GE(TIFFWriteTile(tiff, tile.data(), left, top, 0,
                                  static_cast<uint16_t>(plane)),
                    0);
        }
      }
    }
  }
  TIFFClose(tiff);
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

}  // namespace pelorine::test
