#include "codecs/jpeg/jpeg_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "codecs/jpeg/huffman_scan_decoder.h"
#include "codecs/jpeg/libjpeg_errors.h"
// jerror.h names the library's errors; it needs jpeglib.h first.
#include <jerror.h>

namespace pelorine {
namespace {

// Legitimate progressive files have about ten scans. Every scan makes the
// library pass over the whole coefficient buffer again, so a large picture
// of a few hundred tiny scans costs minutes of CPU time.
constexpr int kMaxScans = 100;

constexpr std::string_view kKind = "JPEG";

// What libjpeg needs beside the coefficient buffer: tables, entropy decoder
// state and a few rows of samples for colour conversion and upsampling.
constexpr long kLibraryWorkingMemory = 64L << 20;

// An MCU row is at most 16 rows high at the default scale; offering libjpeg
// that many rows per call lets it deliver a whole MCU row at once.
constexpr JDIMENSION kRowsPerRead = 16;

// Everything libjpeg works on, in one trivially destructible block: a
// longjmp out of the library must not skip any destructor.
struct JpegSession {
  jpeg_decompress_struct decompressor;
  LibjpegErrors errors;
  jpeg_progress_mgr progress;
  bool too_many_scans;
};
static_assert(std::is_trivially_destructible_v<JpegSession>);

JpegSession& SessionOf(j_common_ptr library) {
  return *static_cast<JpegSession*>(library->client_data);
}

// Warnings (a premature end of the data among them) let the decode go on.
void LimitScans(j_common_ptr library) {
  JpegSession& session = SessionOf(library);
  if (session.decompressor.input_scan_number > kMaxScans) {
    session.too_many_scans = true;
    library->err->error_exit(library);
  }
}

// The coefficient buffer of a multi-scan file: every component's blocks,
// padded to whole MCUs.
uint64_t CoefficientBytes(const jpeg_decompress_struct& decompressor) {
  auto round_up = [](uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
  };
  uint64_t blocks = 0;
  for (int i = 0; i < decompressor.num_components; ++i) {
    const jpeg_component_info& component = decompressor.comp_info[i];
    blocks += round_up(component.width_in_blocks, component.h_samp_factor) *
              round_up(component.height_in_blocks, component.v_samp_factor);
  }
  return blocks * sizeof(JBLOCK);
}

// Enough for the coefficient buffer plus the working memory, so that a
// hostile file cannot make the library allocate beyond what this picture
// needs.
long LibraryMemoryCap(const jpeg_decompress_struct& decompressor) {
  return static_cast<long>(CoefficientBytes(decompressor)) +
         kLibraryWorkingMemory;
}

// Real CMYK files store their ink inverted (0 is full ink) whoever wrote
// them, with an Adobe marker or without; the marker only tells CMYK from
// YCCK, which the library has already turned into CMYK.
uint8_t InkToLight(unsigned inverted_ink, unsigned inverted_black) {
  return static_cast<uint8_t>((inverted_ink * inverted_black + 127) / 255);
}

// Rows for the library to write into, freed with the decompressor. None of
// them starts on a 16-byte boundary on purpose: libjpeg-turbo's SIMD colour
// conversion writes aligned rows with non-temporal stores, which bypass the
// cache, so the sink would then read every row back from main memory.
JSAMPARRAY AllocateRows(jpeg_decompress_struct& decompressor,
                        JDIMENSION row_bytes) {
  constexpr size_t kCacheLine = 64;
  constexpr size_t kMisalignment = 8;
  const auto library = reinterpret_cast<j_common_ptr>(&decompressor);
  // Whole cache lines a row, plus one spare line for the vector code's tail.
  const size_t pitch =
      (size_t{row_bytes} + kCacheLine - 1) / kCacheLine * kCacheLine +
      kCacheLine;
  auto* block = static_cast<JSAMPLE*>(decompressor.mem->alloc_large(
      library, JPOOL_IMAGE, pitch * kRowsPerRead + kCacheLine));
  auto* rows = static_cast<JSAMPARRAY>(decompressor.mem->alloc_small(
      library, JPOOL_IMAGE, sizeof(JSAMPROW) * kRowsPerRead));
  const auto address = reinterpret_cast<uintptr_t>(block);
  JSAMPLE* first =
      block + (kCacheLine - address % kCacheLine) % kCacheLine + kMisalignment;
  for (JDIMENSION i = 0; i < kRowsPerRead; ++i) rows[i] = first + pitch * i;
  return rows;
}

// Hands the library's first `rows` rows to the sink as they come. Returns
// false only if the library stops delivering rows, which a memory source
// never does: it ends a file cut short with an end marker of its own.
bool ReadRgbRows(jpeg_decompress_struct& decompressor, JDIMENSION rows,
                 PictureRowSink& sink) {
  JSAMPARRAY buffer = AllocateRows(decompressor, decompressor.output_width * 3);
  while (decompressor.output_scanline < rows) {
    const JDIMENSION read = jpeg_read_scanlines(
        &decompressor, buffer,
        std::min(kRowsPerRead, rows - decompressor.output_scanline));
    if (read == 0) return false;
    for (JDIMENSION i = 0; i < read; ++i) sink.TakeRow(buffer[i], nullptr);
  }
  return true;
}

bool ReadCmykRows(jpeg_decompress_struct& decompressor, JDIMENSION rows,
                  PictureRowSink& sink) {
  const auto library = reinterpret_cast<j_common_ptr>(&decompressor);
  JSAMPARRAY ink_rows =
      AllocateRows(decompressor, decompressor.output_width * 4);
  JSAMPARRAY light = decompressor.mem->alloc_sarray(
      library, JPOOL_IMAGE, decompressor.output_width * 3, 1);
  while (decompressor.output_scanline < rows) {
    const JDIMENSION read = jpeg_read_scanlines(
        &decompressor, ink_rows,
        std::min(kRowsPerRead, rows - decompressor.output_scanline));
    if (read == 0) return false;
    for (JDIMENSION i = 0; i < read; ++i) {
      const JSAMPLE* ink = ink_rows[i];
      JSAMPLE* out = light[0];
      for (JDIMENSION x = 0; x < decompressor.output_width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          out[channel] = InkToLight(ink[channel], ink[3]);
        }
        ink += 4;
        out += 3;
      }
      sink.TakeRow(light[0], nullptr);
    }
  }
  return true;
}

// Picks the smallest of the library's DCT scalings 1/8, 1/4, 1/2 and 1/1
// that still gives at least width x height: the scaled inverse DCT skips
// most of the arithmetic, and the rows to resample shrink with it.
void ShrinkToAtLeast(jpeg_decompress_struct& decompressor, int width,
                     int height) {
  for (const unsigned denominator : {8u, 4u, 2u, 1u}) {
    decompressor.scale_num = 1;
    decompressor.scale_denom = denominator;
    jpeg_calc_output_dimensions(&decompressor);
    if (decompressor.output_width >= static_cast<JDIMENSION>(width) &&
        decompressor.output_height >= static_cast<JDIMENSION>(height)) {
      return;
    }
  }
}

// Decodes only the left `columns`, widened to whole iMCUs that reach beyond
// them: the library's chroma upsampling takes the crop's right edge for the
// picture's, which changes the last column before that edge.
void CropToLeft(jpeg_decompress_struct& decompressor, int columns) {
  if (columns <= 0) return;
  const JDIMENSION imcu_width =
      decompressor.num_components == 1
          ? decompressor.min_DCT_scaled_size
          : decompressor.min_DCT_scaled_size * decompressor.max_h_samp_factor;
  JDIMENSION width =
      (static_cast<JDIMENSION>(columns) / imcu_width + 1) * imcu_width;
  if (width >= decompressor.output_width) return;
  JDIMENSION x = 0;
  jpeg_crop_scanline(&decompressor, &x, &width);
}

DecodeFailure LibraryFailure(const JpegSession& session) {
  if (session.too_many_scans) {
    return NotSupported("JPEG of more than " + std::to_string(kMaxScans) +
                        " scans");
  }
  if (session.errors.manager.msg_code == JERR_OUT_OF_MEMORY) {
    return OutOfMemory();
  }
  return Damaged(kKind, session.errors.message);
}

// The whole libjpeg conversation. The library may longjmp back to the setjmp
// here from any call, so this function and the row readers hold no object
// with a destructor; the sink lives in the caller and is called only between
// library calls.
DecodeStatus DecodeWithLibjpeg(JpegSession& session, Bytes bytes,
                               const DecodeLimits& limits,
                               PictureRowSink& sink) {
  jpeg_decompress_struct& decompressor = session.decompressor;
  decompressor.err = UseLibjpegErrors(session.errors);
  decompressor.client_data = &session;
  if (setjmp(session.errors.abandon) != 0) return LibraryFailure(session);

  jpeg_create_decompress(&decompressor);
  session.progress.progress_monitor = LimitScans;
  decompressor.progress = &session.progress;
  jpeg_mem_src(&decompressor, bytes.data(), bytes.size());
  jpeg_read_header(&decompressor, TRUE);

  switch (decompressor.num_components) {
    case 1:  // libjpeg expands grey to R = G = B.
    case 3:
      decompressor.out_color_space = JCS_RGB;
      break;
    case 4:  // CMYK or YCCK; the library turns YCCK into CMYK.
      decompressor.out_color_space = JCS_CMYK;
      break;
    default:
      return NotSupported("JPEG of " +
                          std::to_string(decompressor.num_components) +
                          " colour components");
  }
  if (const DecodeStatus size = CheckPictureSize(
          kKind, decompressor.image_width, decompressor.image_height, limits);
      !size) {
    return size;
  }
  const PictureNeed need =
      sink.Need(static_cast<int>(decompressor.image_width),
                static_cast<int>(decompressor.image_height));
  if (need.kind == PictureNeed::Kind::kShrunk) {
    ShrinkToAtLeast(decompressor, need.width, need.height);
  }
  decompressor.mem->max_memory_to_use = LibraryMemoryCap(decompressor);

  // A progressive file is read whole here, whatever part is needed.
  jpeg_start_decompress(&decompressor);
  DecodeHuffmanScanOurselves(decompressor);
  JDIMENSION rows = decompressor.output_height;
  if (need.kind == PictureNeed::Kind::kTopLeft) {
    CropToLeft(decompressor, need.width);
    rows = std::min(rows, static_cast<JDIMENSION>(need.height));
  }
  const int width = static_cast<int>(decompressor.output_width);
  const bool started =
      decompressor.scale_denom > 1
          ? sink.StartShrunk(width, static_cast<int>(rows),
                             static_cast<int>(decompressor.scale_denom))
          : sink.Start(width, static_cast<int>(rows), /*with_alpha=*/false);
  if (!started) return OutOfMemory();
  const bool complete = decompressor.out_color_space == JCS_CMYK
                            ? ReadCmykRows(decompressor, rows, sink)
                            : ReadRgbRows(decompressor, rows, sink);
  if (!complete) return CutShort(kKind);
  // The rest of a picture cut at the bottom is never decoded, so nothing in
  // it can fail the decode.
  if (decompressor.output_scanline < decompressor.output_height) {
    jpeg_abort_decompress(&decompressor);
  } else {
    jpeg_finish_decompress(&decompressor);
  }
  return {};
}

// The header alone, under the same rules as the whole conversation.
bool ReadHeader(JpegSession& session, Bytes bytes) {
  jpeg_decompress_struct& decompressor = session.decompressor;
  decompressor.err = UseLibjpegErrors(session.errors);
  decompressor.client_data = &session;
  if (setjmp(session.errors.abandon) != 0) return false;
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, bytes.data(), bytes.size());
  return jpeg_read_header(&decompressor, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

std::optional<DecodeMemory> JpegDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& /*sink*/) {
  // Per pixel of a row: the rows handed out (16 of up to 4 bytes a pixel)
  // and the library's sample rows of up to 4 components, with the context
  // rows its upsampling keeps above and below.
  constexpr uint64_t kRowBytesPerPixel = 16 * 4 + 4 * 3 * 16 * 2;
  // Its tables, entropy decoder state and pools.
  constexpr uint64_t kTables = uint64_t{2} << 20;
  JpegSession session{};
  std::optional<DecodeMemory> memory;
  if (ReadHeader(session, bytes)) {
    const jpeg_decompress_struct& decompressor = session.decompressor;
    if (FitsLimits(decompressor.image_width, decompressor.image_height,
                   limits)) {
      memory = DecodeMemory{
          static_cast<int>(decompressor.image_width),
          static_cast<int>(decompressor.image_height),
          PixelBytes(decompressor.image_width, 1, kRowBytesPerPixel) + kTables};
      // A file of several scans is read whole into its coefficients first,
      // whatever part is needed.
      if (jpeg_has_multiple_scans(&session.decompressor)) {
        memory->bytes += CoefficientBytes(decompressor);
      }
    }
  }
  jpeg_destroy_decompress(&session.decompressor);
  return memory;
}

DecodeStatus DecodeJpegRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink) {
  JpegSession session{};
  DecodeStatus decoded = DecodeWithLibjpeg(session, bytes, limits, sink);
  jpeg_destroy_decompress(&session.decompressor);
  // The library greys out what a file cut short lacks of the rows read.
  if (decoded && session.errors.data_ended) sink.NoteDamage(CutShort(kKind));
  return decoded;
}

Decoded<DecodedPicture> DecodeJpeg(Bytes bytes, const DecodeLimits& limits) {
  return CollectRows(DecodeJpegRows, bytes, limits);
}

}  // namespace pelorine
