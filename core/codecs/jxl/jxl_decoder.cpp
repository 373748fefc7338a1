#include "codecs/jxl/jxl_decoder.h"

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

namespace pelorine {
namespace {

constexpr std::string_view kKind = "JPEG XL";

DecodeStatus DecodeRows(Bytes bytes, const DecodeLimits& limits,
                        PictureRowSink& sink) {
  const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
  const JxlThreadParallelRunnerPtr runner = JxlThreadParallelRunnerMake(
      nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
  if (!decoder || !runner) return OutOfMemory();
  if (JxlDecoderSubscribeEvents(decoder.get(),
                                JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) !=
          JXL_DEC_SUCCESS ||
      JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner,
                                  runner.get()) != JXL_DEC_SUCCESS ||
      // Rows as stored, as for JPEG; straight alpha, as the sink takes it.
      JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE) !=
          JXL_DEC_SUCCESS ||
      JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) !=
          JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) !=
          JXL_DEC_SUCCESS) {
    return OutOfMemory();
  }

  JxlBasicInfo info{};
  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint8_t> pixels;
  for (;;) {
    switch (JxlDecoderProcessInput(decoder.get())) {
      case JXL_DEC_BASIC_INFO: {
        if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) {
          return Damaged(kKind);
        }
        if (DecodeStatus size =
                CheckPictureSize(kKind, info.xsize, info.ysize, limits);
            !size) {
          return size;
        }
        if (info.alpha_bits > 0) format.num_channels = 4;
        break;
      }
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        size_t size = 0;
        if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) !=
                JXL_DEC_SUCCESS ||
            size != size_t{info.xsize} * info.ysize * format.num_channels) {
          return Damaged(kKind, "an image of another size than it says");
        }
        pixels.resize(size);
        if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(),
                                        pixels.size()) != JXL_DEC_SUCCESS) {
          return Damaged(kKind);
        }
        break;
      }
      case JXL_DEC_FULL_IMAGE:
        // The first frame is the picture; the rest of an animation is
        // never decoded.
        return SendInterleavedRows(
            pixels.data(), size_t{info.xsize} * format.num_channels,
            static_cast<int>(info.xsize), static_cast<int>(info.ysize),
            format.num_channels == 4, sink);
      // The input is left open: libjxl then asks for more where a file
      // cut short ends, where with it closed it would call the file damaged.
      case JXL_DEC_NEED_MORE_INPUT:
        return CutShort(kKind);
      case JXL_DEC_SUCCESS:
        return Damaged(kKind, "no image");
      default:
        return Damaged(kKind);
    }
  }
}

}  // namespace

DecodeStatus DecodeJxlRows(Bytes bytes, const DecodeLimits& limits,
                           PictureRowSink& sink) {
  return FailingOnOutOfMemory([&] { return DecodeRows(bytes, limits, sink); });
}

std::optional<DecodeMemory> JxlDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& /*sink*/) {
  const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
  JxlBasicInfo info{};
  if (!decoder ||
      JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) !=
          JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) !=
          JXL_DEC_SUCCESS ||
      JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
      JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS ||
      !FitsLimits(info.xsize, info.ysize, limits)) {
    return std::nullopt;
  }
  // The RGB or RGBA pixels handed out, and libjxl's own frame and its
  // groups' scratch, measured at 2 to 4.5 bytes a pixel beside them (less
  // for lossless data, more for small pictures).
  const uint64_t out_bytes_per_pixel = info.alpha_bits > 0 ? 4 : 3;
  constexpr uint64_t kLibraryBytesPerPixel = 8;
  constexpr uint64_t kLibraryState = uint64_t{16} << 20;
  return DecodeMemory{static_cast<int>(info.xsize),
                      static_cast<int>(info.ysize),
                      PixelBytes(info.xsize, info.ysize,
                                 out_bytes_per_pixel + kLibraryBytesPerPixel) +
                          kLibraryState};
}

}  // namespace pelorine
