#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/bytes.h"

namespace pelorine {

struct JpegWriteSession;

// A baseline (or, when asked, progressive) JPEG file made row by row, top row
// first, so that the picture it shows need never be held whole: the library
// keeps a few rows and the compressed bytes. Any row the library refuses
// spoils the file, and Finish then gives no bytes.
class JpegRowEncoder {
 public:
  // An ICC colour profile, when there is one, goes into APP2 markers.
  JpegRowEncoder(int width, int height, int quality, bool progressive = false,
                 Bytes icc_profile = {});
  ~JpegRowEncoder();
  JpegRowEncoder(const JpegRowEncoder&) = delete;
  JpegRowEncoder& operator=(const JpegRowEncoder&) = delete;

  // `rgb` holds the row's width pixels, R G B.
  void TakeRow(const uint8_t* rgb);
  // The file once every row has come; no bytes when anything failed.
  std::vector<uint8_t> Finish();

 private:
  std::unique_ptr<JpegWriteSession> session_;
  bool failed_ = false;
};

}  // namespace pelorine
