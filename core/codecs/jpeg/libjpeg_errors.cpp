#include "codecs/jpeg/libjpeg_errors.h"

namespace pelorine {
namespace {

[[noreturn]] void Abandon(j_common_ptr library) {
  auto& errors = *reinterpret_cast<LibjpegErrors*>(library->err);
  library->err->format_message(library, errors.message);
  std::longjmp(errors.abandon, 1);
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* UseLibjpegErrors(LibjpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
  manager->error_exit = Abandon;
  manager->emit_message = IgnoreMessage;
  manager->output_message = IgnoreOutput;
  errors.message[0] = '\0';
  return manager;
}

}  // namespace pelorine
