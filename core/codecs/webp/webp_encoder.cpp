/*
 * Encodes a decoded picture into a WebP file with libwebp, lossy or lossless as the settings say.
 * EncodeWebpFile checks the picture, then EncodeImage makes the bare file from packed RGB, or from
 * RGBA when the picture has alpha. Only when a profile is given does AddProfile rebuild that file
 * through the mux library with an ICCP chunk added. Buffers that libwebp allocates are copied into
 * vectors and freed, and at every step an empty vector means failure and ends the encode.
 */
#include "codecs/webp/webp_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>
#include <new>

namespace pelorine {
namespace {

// Releases an encoder output buffer with libwebp's own deallocator, which is what must free it.
struct WebpFree {
  void operator()(uint8_t* bytes) const { WebPFree(bytes); }
};
using WebpBytes = std::unique_ptr<uint8_t, WebpFree>;

struct MuxDelete {
  void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// Copies the bytes into a vector; running out of memory gives an empty vector, which callers read
// as failure.
std::vector<uint8_t> Copy(const uint8_t* bytes, size_t size) {
  try {
    return std::vector<uint8_t>(bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// The bare file of the picture: one image chunk, no profile.
std::vector<uint8_t> EncodeImage(const DecodedPicture& picture,
                                 const WebpSettings& settings) {
  const int width = picture.width();
  const int height = picture.height();
  uint8_t* output = nullptr;
  size_t size = 0;
  // Opaque pictures hand their packed RGB pixels to the encoder directly, 3 bytes a pixel, so no
  // RGBA copy is built.
  if (picture.opaque()) {
    const uint8_t* rgb = picture.image.pixels.data();
    const int stride = width * 3;
    size = settings.lossless
               ? WebPEncodeLosslessRGB(rgb, width, height, stride, &output)
               : WebPEncodeRGB(rgb, width, height, stride,
                               static_cast<float>(settings.quality), &output);
  } else {
    const std::vector<uint8_t> rgba = RgbaPixels(picture);
    if (rgba.empty()) return {};
    const int stride = width * 4;
    size = settings.lossless
               ? WebPEncodeLosslessRGBA(rgba.data(), width, height, stride,
                                        &output)
               : WebPEncodeRGBA(rgba.data(), width, height, stride,
                                static_cast<float>(settings.quality), &output);
  }
  // Takes ownership before the checks, so the buffer is freed on every path.
  const WebpBytes file(output);
  // The libwebp encode calls return 0 when they fail.
  if (size == 0 || !file) return {};
  return Copy(file.get(), size);
}

// The file with an ICCP chunk added; the mux library writes the extended
// header that announces it.
std::vector<uint8_t> AddProfile(const std::vector<uint8_t>& file,
                                Bytes icc_profile) {
  const WebPData image{file.data(), file.size()};
  const std::unique_ptr<WebPMux, MuxDelete> mux(
      WebPMuxCreate(&image, /*copy_data=*/0));
  if (!mux) return {};
  const WebPData profile{icc_profile.data(), icc_profile.size()};
  WebPData assembled{};
  if (WebPMuxSetChunk(mux.get(), "ICCP", &profile, /*copy_data=*/0) !=
          WEBP_MUX_OK ||
      WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) {
    WebPDataClear(&assembled);
    return {};
  }
  // The assembled buffer is owned here, so it is copied out and cleared on success as well as
  // failure.
  std::vector<uint8_t> with_profile = Copy(assembled.bytes, assembled.size);
  WebPDataClear(&assembled);
  return with_profile;
}

}  // namespace

std::vector<uint8_t> EncodeWebpFile(const DecodedPicture& picture,
                                    const WebpSettings& settings,
                                    Bytes icc_profile) {
  if (picture.image.empty()) return {};
  std::vector<uint8_t> file = EncodeImage(picture, settings);
  // Without a profile the bare file is the result; an empty file also stops here.
  if (file.empty() || icc_profile.empty()) return file;
  return AddProfile(file, icc_profile);
}

}  // namespace pelorine
