#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorine::test {

// Assembles PNG files for the tests with zlib alone, so that what the
// decoder makes of them is checked against samples the tests chose, not
// against another PNG library.

enum PngColourType : uint8_t {
  kPngGrey = 0,
  kPngRgb = 2,
  kPngPalette = 3,
  kPngGreyAlpha = 4,
  kPngRgba = 6,
};

inline int PngChannels(uint8_t colour_type) {
  switch (colour_type) {
    case kPngRgb:
      return 3;
    case kPngGreyAlpha:
      return 2;
    case kPngRgba:
      return 4;
    default:
      return 1;
  }
}

struct PngRecipe {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bit_depth = 8;
  uint8_t colour_type = kPngRgb;
  bool interlaced = false;
  // Top row first, each pixel's channels in file order, each sample below
  // 2^bit_depth (palette indexes for palette pictures).
  std::vector<uint16_t> samples = {};
  std::vector<uint8_t> palette = {};       // PLTE: R, G, B per entry
  std::vector<uint8_t> transparency = {};  // tRNS, as stored
  // Whole chunks, placed between the header and the image data.
  std::vector<std::vector<uint8_t>> extra_chunks = {};
};

inline void AppendBe(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back((value >> (8 * i)) & 0xFF);
}

// Length, type, data and the CRC over type and data.
inline std::vector<uint8_t> PngChunk(const std::string& type,
                                     const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  AppendBe(chunk, data.size(), 4);
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc = crc32(0, chunk.data() + 4, chunk.size() - 4);
  AppendBe(chunk, crc, 4);
  return chunk;
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(data.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, data.data(), data.size());
  out.resize(size);
  return out;
}

// A zlib stream that inflates to `count` zero bytes, made without holding
// them.
inline std::vector<uint8_t> DeflateZeros(size_t count) {
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  const std::vector<uint8_t> zeros(1 << 20, 0);
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(1 << 16);
  size_t left = count;
  int flush = Z_NO_FLUSH;
  do {
    const size_t now = std::min(left, zeros.size());
    left -= now;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(now);
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, flush);
      out.insert(out.end(), buffer.data(),
                 buffer.data() + (buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return out;
}

// The header chunk's data.
inline std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height,
                                      uint8_t bit_depth, uint8_t colour_type,
                                      bool interlaced) {
  std::vector<uint8_t> data;
  AppendBe(data, width, 4);
  AppendBe(data, height, 4);
  data.insert(data.end(), {bit_depth, colour_type, 0, 0,
                           static_cast<uint8_t>(interlaced ? 1 : 0)});
  return data;
}

// The scanlines of the pixels at columns x0, x0 + dx, ... of rows y0,
// y0 + dy, ..., each with filter byte 0 and samples packed most significant
// bits first; nothing when the sub-image is empty.
inline void AppendScanlines(const PngRecipe& recipe, uint32_t x0, uint32_t dx,
                            uint32_t y0, uint32_t dy,
                            std::vector<uint8_t>& out) {
  if (x0 >= recipe.width || y0 >= recipe.height) return;
  const size_t channels = PngChannels(recipe.colour_type);
  for (uint32_t y = y0; y < recipe.height; y += dy) {
    out.push_back(0);
    uint32_t bits = 0;
    uint32_t filled = 0;
    for (uint32_t x = x0; x < recipe.width; x += dx) {
      for (size_t c = 0; c < channels; ++c) {
        const uint16_t sample =
            recipe.samples.at((size_t{y} * recipe.width + x) * channels + c);
        if (recipe.bit_depth == 16) {
          AppendBe(out, sample, 2);
        } else if (recipe.bit_depth == 8) {
          out.push_back(static_cast<uint8_t>(sample));
        } else {
          bits = bits << recipe.bit_depth | sample;
          filled += recipe.bit_depth;
          if (filled == 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits = filled = 0;
          }
        }
      }
    }
    if (filled > 0) out.push_back(static_cast<uint8_t>(bits << (8 - filled)));
  }
}

// The image data as the file stores it: all rows, or the seven passes of
// Adam7 interlacing one after the other.
inline std::vector<uint8_t> PngScanlines(const PngRecipe& recipe) {
  std::vector<uint8_t> raw;
  if (!recipe.interlaced) {
    AppendScanlines(recipe, 0, 1, 0, 1, raw);
    return raw;
  }
  constexpr uint32_t kX0[] = {0, 4, 0, 2, 0, 1, 0};
  constexpr uint32_t kDx[] = {8, 8, 4, 4, 2, 2, 1};
  constexpr uint32_t kY0[] = {0, 0, 4, 0, 2, 0, 1};
  constexpr uint32_t kDy[] = {8, 8, 8, 4, 4, 2, 2};
  for (int pass = 0; pass < 7; ++pass) {
    AppendScanlines(recipe, kX0[pass], kDx[pass], kY0[pass], kDy[pass], raw);
  }
  return raw;
}

inline std::vector<uint8_t> EncodePng(const PngRecipe& recipe) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto append = [&file](const std::vector<uint8_t>& chunk) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  };
  append(
      PngChunk("IHDR", PngHeader(recipe.width, recipe.height, recipe.bit_depth,
                                 recipe.colour_type, recipe.interlaced)));
  for (const auto& chunk : recipe.extra_chunks) append(chunk);
  if (!recipe.palette.empty()) append(PngChunk("PLTE", recipe.palette));
  if (!recipe.transparency.empty()) {
    append(PngChunk("tRNS", recipe.transparency));
  }
  append(PngChunk("IDAT", Deflate(PngScanlines(recipe))));
  append(PngChunk("IEND", {}));
  return file;
}

}  // namespace pelorine::test
