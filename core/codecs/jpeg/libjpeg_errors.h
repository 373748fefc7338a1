#pragma once

#include <csetjmp>
#include <type_traits>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace pelorine {

// How a libjpeg conversation ends on an error: a longjmp back to the setjmp
// on `abandon` where it started, never an exit, and nothing ever printed;
// warnings let the work go on, `data_ended` telling of the one that the data
// ended before the picture did. The library's words for the error are kept
// in `message`. Trivially destructible, as everything a longjmp may skip
// must be.
struct LibjpegErrors {
  jpeg_error_mgr manager;  // first, so that the library's pointer finds us
  std::jmp_buf abandon;
  char message[JMSG_LENGTH_MAX];
  bool data_ended;
};
static_assert(std::is_trivially_destructible_v<LibjpegErrors> &&
              std::is_standard_layout_v<LibjpegErrors>);

// Sets up `errors` and gives the manager to hand to the (de)compressor's
// `err` before it is created.
jpeg_error_mgr* UseLibjpegErrors(LibjpegErrors& errors);

}  // namespace pelorine
