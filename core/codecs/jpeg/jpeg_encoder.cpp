#include "codecs/jpeg/jpeg_encoder.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "codecs/jpeg/libjpeg_errors.h"

namespace pelorine {
namespace {

// Everything libjpeg works on, in one trivially destructible block: a
// longjmp out of the library must not skip any destructor.
struct JpegWriteSession {
  jpeg_compress_struct compressor;
  LibjpegErrors errors;
  // The library's memory destination: a malloc'ed buffer that it grows.
  unsigned char* file;
  unsigned long file_size;
};
static_assert(std::is_trivially_destructible_v<JpegWriteSession>);

// The whole libjpeg conversation. The library may longjmp back to the setjmp
// here from any call, so this function holds no object with a destructor.
bool EncodeWithLibjpeg(JpegWriteSession& session, const RgbImage& image,
                       int quality, bool progressive) {
  jpeg_compress_struct& compressor = session.compressor;
  compressor.err = UseLibjpegErrors(session.errors);
  if (setjmp(session.errors.abandon) != 0) return false;

  jpeg_create_compress(&compressor);
  jpeg_mem_dest(&compressor, &session.file, &session.file_size);
  compressor.image_width = static_cast<JDIMENSION>(image.width);
  compressor.image_height = static_cast<JDIMENSION>(image.height);
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, quality, /*force_baseline=*/TRUE);
  if (progressive) jpeg_simple_progression(&compressor);
  jpeg_start_compress(&compressor, /*write_all_tables=*/TRUE);
  while (compressor.next_scanline < compressor.image_height) {
    // libjpeg only reads the rows, whatever its signature says.
    JSAMPROW row = const_cast<JSAMPLE*>(
        image.row(static_cast<int>(compressor.next_scanline)));
    jpeg_write_scanlines(&compressor, &row, 1);
  }
  jpeg_finish_compress(&compressor);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpegFile(const RgbImage& image, int quality,
                                    bool progressive) {
  if (image.empty()) return {};
  JpegWriteSession session{};
  const bool encoded = EncodeWithLibjpeg(session, image, quality, progressive);
  jpeg_destroy_compress(&session.compressor);
  std::vector<uint8_t> file;
  if (encoded) {
    try {
      file.assign(session.file, session.file + session.file_size);
    } catch (const std::bad_alloc&) {
      file.clear();
    }
  }
  // The memory destination leaves its buffer to the caller, also after an
  // abandoned encode.
  std::free(session.file);
  return file;
}

}  // namespace pelorine
