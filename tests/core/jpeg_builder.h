#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace pelorine::test {

// What the test JPEG compressor writes. Anything left at its default is the
// library's default.
struct JpegRecipe {
  int width = 16;
  int height = 16;
  int components = 3;
  J_COLOR_SPACE input_space = JCS_RGB;
  // The colour space stored in the file; JCS_UNKNOWN keeps the library's
  // choice for the input space.
  J_COLOR_SPACE stored_space = JCS_UNKNOWN;
  bool adobe_marker = true;                // only where the library writes one
  bool progressive = false;                // the library's standard progression
  std::vector<jpeg_scan_info> scans = {};  // a scan script of its own
  bool full_chroma = false;                // no chroma subsampling
  int quality = 100;
  bool optimize_coding = false;  // Huffman tables made for the picture
  int restart_interval = 0;      // MCUs between restart markers
};

// Compresses `samples` (components bytes a pixel, rows top to bottom) with
// libjpeg. A recipe the library rejects ends the test program, as libjpeg's
// standard error handler does.
inline std::vector<uint8_t> EncodeJpeg(const JpegRecipe& recipe,
                                       std::span<const uint8_t> samples) {
  jpeg_compress_struct compressor{};
  jpeg_error_mgr errors{};
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&compressor, &buffer, &size);
  compressor.image_width = recipe.width;
  compressor.image_height = recipe.height;
  compressor.input_components = recipe.components;
  compressor.in_color_space = recipe.input_space;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, recipe.quality, TRUE);
  if (recipe.stored_space != JCS_UNKNOWN) {
    jpeg_set_colorspace(&compressor, recipe.stored_space);
  }
  if (!recipe.adobe_marker) compressor.write_Adobe_marker = FALSE;
  if (recipe.full_chroma) {
    for (int i = 0; i < compressor.num_components; ++i) {
      compressor.comp_info[i].h_samp_factor = 1;
      compressor.comp_info[i].v_samp_factor = 1;
    }
  }
  if (recipe.progressive) jpeg_simple_progression(&compressor);
  compressor.optimize_coding = recipe.optimize_coding;
  compressor.restart_interval = static_cast<unsigned>(recipe.restart_interval);
  if (!recipe.scans.empty()) {
    compressor.scan_info = recipe.scans.data();
    compressor.num_scans = static_cast<int>(recipe.scans.size());
  }
  jpeg_start_compress(&compressor, TRUE);
  const size_t stride = static_cast<size_t>(recipe.width) * recipe.components;
  while (compressor.next_scanline < compressor.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) +
                   stride * compressor.next_scanline;
    jpeg_write_scanlines(&compressor, &row, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  std::vector<uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// A progressive scan script of `scan_count` scans (at most 1 + 63 a
// component): the DC scan of all components, then one AC coefficient a scan,
// taking the components in turn.
inline std::vector<jpeg_scan_info> SingleCoefficientScans(int components,
                                                          int scan_count) {
  std::vector<jpeg_scan_info> scans(1);
  scans[0].comps_in_scan = components;
  for (int i = 0; i < components; ++i) scans[0].component_index[i] = i;
  for (int k = 0; k + 1 < scan_count; ++k) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.component_index[0] = k % components;
    scan.Ss = scan.Se = 1 + k / components;
    scans.push_back(scan);
  }
  return scans;
}

// Offset of the first marker segment with this code (from its FF byte),
// found by walking the segments after SOI; 0 when there is none.
inline size_t FindSegment(std::span<const uint8_t> file, uint8_t code) {
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    if (file[at + 1] == code) return at;
    at += 2 + (size_t{file[at + 2]} << 8 | file[at + 3]);
  }
  return 0;
}

// Where the entropy-coded data of the first scan starts and ends (before
// the first marker that is not a restart marker); both 0 without a scan.
struct ScanData {
  size_t begin = 0;
  size_t end = 0;
};

inline ScanData FindScanData(std::span<const uint8_t> file) {
  const size_t scan = FindSegment(file, 0xDA);
  if (scan == 0 || scan + 4 > file.size()) return {};
  const size_t begin =
      scan + 2 + (size_t{file[scan + 2]} << 8 | file[scan + 3]);
  size_t end = begin;
  while (end + 1 < file.size() && !(file[end] == 0xFF && file[end + 1] != 0 &&
                                    (file[end + 1] & 0xF8) != 0xD0)) {
    ++end;
  }
  return {begin, end};
}

// Noise, so every pixel of a decode depends on the library's arithmetic.
inline std::vector<uint8_t> NoiseSamples(int width, int height,
                                         int components) {
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height *
                               components);
  uint32_t state = 12345;
  for (uint8_t& sample : samples) {
    state = state * 1103515245 + 12345;
    sample = static_cast<uint8_t>(state >> 16);
  }
  return samples;
}

inline std::vector<uint8_t> NoiseJpeg(const JpegRecipe& recipe) {
  return EncodeJpeg(
      recipe, NoiseSamples(recipe.width, recipe.height, recipe.components));
}

// What the library alone makes of a file.
struct LibraryPicture {
  std::vector<uint8_t> pixels;  // RGB, or CMYK for a file of four components
  int width = 0;
  int height = 0;
  bool ran_dry = false;  // the data ended before the picture
};

// The library's own decode to RGB (CMYK from four components) at 1/`scale`
// (1, 2, 4 or 8), one row at a time into the rows it allocates itself, as its
// djpeg tool does it; nullopt when the library gives up on the file.
inline std::optional<LibraryPicture> LibraryDecode(
    std::span<const uint8_t> file, unsigned scale = 1) {
  struct Errors {
    jpeg_error_mgr manager;  // first, so that the library's pointer finds us
    std::jmp_buf give_up;
    bool ran_dry = false;
  } errors{};
  jpeg_decompress_struct decompressor{};
  decompressor.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = [](j_common_ptr library) {
    std::longjmp(reinterpret_cast<Errors*>(library->err)->give_up, 1);
  };
  errors.manager.emit_message = [](j_common_ptr library, int level) {
    // The memory source's warning that it made up the end of the data.
    if (level < 0 && library->err->msg_code == JWRN_JPEG_EOF) {
      reinterpret_cast<Errors*>(library->err)->ran_dry = true;
    }
  };
  std::optional<LibraryPicture> picture = LibraryPicture{};
  if (setjmp(errors.give_up) != 0) {
    jpeg_destroy_decompress(&decompressor);
    return std::nullopt;
  }
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, file.data(), file.size());
  jpeg_read_header(&decompressor, TRUE);
  const int channels = decompressor.num_components == 4 ? 4 : 3;
  decompressor.out_color_space = channels == 4 ? JCS_CMYK : JCS_RGB;
  decompressor.scale_num = 1;
  decompressor.scale_denom = scale;
  jpeg_start_decompress(&decompressor);
  picture->width = static_cast<int>(decompressor.output_width);
  picture->height = static_cast<int>(decompressor.output_height);
  const size_t stride = size_t{decompressor.output_width} * channels;
  JSAMPARRAY row = decompressor.mem->alloc_sarray(
      reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
      static_cast<JDIMENSION>(stride), 1);
  picture->pixels.reserve(stride * decompressor.output_height);
  while (decompressor.output_scanline < decompressor.output_height) {
    jpeg_read_scanlines(&decompressor, row, 1);
    picture->pixels.insert(picture->pixels.end(), row[0], row[0] + stride);
  }
  jpeg_finish_decompress(&decompressor);
  jpeg_destroy_decompress(&decompressor);
  picture->ran_dry = errors.ran_dry;
  return picture;
}

}  // namespace pelorine::test
