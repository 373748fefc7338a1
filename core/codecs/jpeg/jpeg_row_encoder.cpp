#include "codecs/jpeg/jpeg_row_encoder.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "codecs/jpeg/libjpeg_errors.h"

namespace pelorine {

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

namespace {

// Each function below is one stretch of the libjpeg conversation: the
// library may longjmp back to its setjmp from any call, so none of them
// holds an object with a destructor.
bool Begin(JpegWriteSession& session, int width, int height, int quality,
           bool progressive, Bytes icc_profile) {
  jpeg_compress_struct& compressor = session.compressor;
  compressor.err = UseLibjpegErrors(session.errors);
  if (setjmp(session.errors.abandon) != 0) return false;
  jpeg_create_compress(&compressor);
  jpeg_mem_dest(&compressor, &session.file, &session.file_size);
  compressor.image_width = static_cast<JDIMENSION>(width);
  compressor.image_height = static_cast<JDIMENSION>(height);
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, quality, /*force_baseline=*/TRUE);
  if (progressive) jpeg_simple_progression(&compressor);
  jpeg_start_compress(&compressor, /*write_all_tables=*/TRUE);
  if (!icc_profile.empty()) {
    jpeg_write_icc_profile(&compressor, icc_profile.data(),
                           static_cast<unsigned>(icc_profile.size()));
  }
  return true;
}

bool WriteRow(JpegWriteSession& session, const uint8_t* rgb) {
  if (setjmp(session.errors.abandon) != 0) return false;
  // libjpeg only reads the row, whatever its signature says.
  JSAMPROW row = const_cast<JSAMPLE*>(rgb);
  jpeg_write_scanlines(&session.compressor, &row, 1);
  return true;
}

bool End(JpegWriteSession& session) {
  if (setjmp(session.errors.abandon) != 0) return false;
  jpeg_finish_compress(&session.compressor);
  return true;
}

}  // namespace

JpegRowEncoder::JpegRowEncoder(int width, int height, int quality,
                               bool progressive, Bytes icc_profile)
    : session_(new (std::nothrow) JpegWriteSession{}) {
  failed_ = session_ == nullptr || width <= 0 || height <= 0 ||
            !Begin(*session_, width, height, quality, progressive, icc_profile);
}

JpegRowEncoder::~JpegRowEncoder() {
  if (session_ == nullptr) return;
  jpeg_destroy_compress(&session_->compressor);
  // The memory destination leaves its buffer to the caller, also after an
  // abandoned encode.
  std::free(session_->file);
}

void JpegRowEncoder::TakeRow(const uint8_t* rgb) {
  if (failed_) return;
  if (session_->compressor.next_scanline >= session_->compressor.image_height) {
    return;
  }
  failed_ = !WriteRow(*session_, rgb);
}

std::vector<uint8_t> JpegRowEncoder::Finish() {
  if (failed_ ||
      session_->compressor.next_scanline < session_->compressor.image_height ||
      !End(*session_)) {
    failed_ = true;
    return {};
  }
  failed_ = true;  // one file per encoder
  try {
    return std::vector<uint8_t>(session_->file,
                                session_->file + session_->file_size);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace pelorine
