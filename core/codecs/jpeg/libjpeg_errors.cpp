#include "codecs/jpeg/libjpeg_errors.h"

// jerror.h names the library's messages; it needs jpeglib.h first.
#include <jerror.h>

namespace pelorine {
namespace {

[[noreturn]] void Abandon(j_common_ptr library) {
  auto& errors = *reinterpret_cast<LibjpegErrors*>(library->err);
  library->err->format_message(library, errors.message);
  std::longjmp(errors.abandon, 1);
}

// A source that runs dry makes up an end of the picture and warns; the
// other messages are ignored.
void NoteWarning(j_common_ptr library, int level) {
  if (level < 0 && library->err->msg_code == JWRN_JPEG_EOF) {
    reinterpret_cast<LibjpegErrors*>(library->err)->data_ended = true;
  }
}
void IgnoreOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* UseLibjpegErrors(LibjpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
  manager->error_exit = Abandon;
  manager->emit_message = NoteWarning;
  manager->output_message = IgnoreOutput;
  errors.message[0] = '\0';
  errors.data_ended = false;
  return manager;
}

}  // namespace pelorine
