#include "picture_argument_check.h"

#include "codecs/picture_formats.h"
#include "errors/decode_failure.h"
#include "io/read_whole_file.h"

namespace pelorine {

std::string WhyNoPictureShows(const std::string& path) {
  const FileResult<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return "cannot be read: " + bytes.failure().reason();
  // An empty file is read without error; it is just no picture.
  if (RecognisePicture(*bytes) == nullptr) return NotAPicture().reason;
  return {};
}

}  // namespace pelorine
