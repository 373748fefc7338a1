#include "codecs/jpeg/jpeg_encoder.h"

#include "codecs/jpeg/jpeg_row_encoder.h"

namespace pelorine {

std::vector<uint8_t> EncodeJpegFile(const RgbImage& image, int quality,
                                    bool progressive, Bytes icc_profile) {
  if (image.empty()) return {};
  JpegRowEncoder encoder(image.width, image.height, quality, progressive,
                         icc_profile);
  for (int y = 0; y < image.height; ++y) encoder.TakeRow(image.row(y));
  return encoder.Finish();
}

}  // namespace pelorine
