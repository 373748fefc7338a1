#pragma once

#include <jxl/encode.h>
#include <jxl/encode_cxx.h>

#include <cstdint>
#include <vector>

namespace pelorine::test {

// A JPEG XL file as libjxl's encoder writes it: lossless unless `distance`
// is above zero, each frame `channels` (1 grey, 3 RGB, 4 RGBA) 8-bit samples
// a pixel, top row first. Empty when the encoder refuses.
struct JxlLayout {
  uint32_t width = 1;
  uint32_t height = 1;
  uint32_t channels = 3;
  uint32_t orientation = 1;
  bool container = false;
  float distance = 0;
  // One frame, or the frames of an animation.
  std::vector<std::vector<uint8_t>> frames;
};

inline std::vector<uint8_t> EncodeJxl(const JxlLayout& layout) {
  const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
  const bool animated = layout.frames.size() > 1;
  const bool alpha = layout.channels == 4 || layout.channels == 2;
  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = layout.width;
  info.ysize = layout.height;
  info.bits_per_sample = 8;
  info.num_color_channels = layout.channels < 3 ? 1 : 3;
  info.num_extra_channels = alpha ? 1 : 0;
  info.alpha_bits = alpha ? 8 : 0;
  info.orientation = static_cast<JxlOrientation>(layout.orientation);
  info.uses_original_profile = layout.distance == 0 ? JXL_TRUE : JXL_FALSE;
  info.have_animation = animated ? JXL_TRUE : JXL_FALSE;
  info.animation.tps_numerator = 10;
  info.animation.tps_denominator = 1;
  JxlEncoderUseContainer(encoder.get(),
                         layout.container ? JXL_TRUE : JXL_FALSE);
  if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
    return {};
  JxlColorEncoding colour;
  JxlColorEncodingSetToSRGB(&colour,
                            layout.channels < 3 ? JXL_TRUE : JXL_FALSE);
  if (JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS) {
    return {};
  }
  JxlEncoderFrameSettings* settings =
      JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
  if (layout.distance == 0) {
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
  } else {
    JxlEncoderSetFrameDistance(settings, layout.distance);
  }
  const JxlPixelFormat format{layout.channels, JXL_TYPE_UINT8,
                              JXL_NATIVE_ENDIAN, 0};
  for (const std::vector<uint8_t>& frame : layout.frames) {
    if (animated) {
      JxlFrameHeader header;
      JxlEncoderInitFrameHeader(&header);
      header.duration = 1;
      JxlEncoderSetFrameHeader(settings, &header);
    }
    if (JxlEncoderAddImageFrame(settings, &format, frame.data(),
                                frame.size()) != JXL_ENC_SUCCESS) {
      return {};
    }
  }
  JxlEncoderCloseInput(encoder.get());
  std::vector<uint8_t> file(4096);
  size_t written = 0;
  for (;;) {
    uint8_t* next = file.data() + written;
    size_t available = file.size() - written;
    const JxlEncoderStatus status =
        JxlEncoderProcessOutput(encoder.get(), &next, &available);
    written = file.size() - available;
    if (status == JXL_ENC_SUCCESS) break;
    if (status != JXL_ENC_NEED_MORE_OUTPUT) return {};
    file.resize(file.size() * 2);
  }
  file.resize(written);
  return file;
}

}  // namespace pelorine::test
