/*
 * Encodes an RGB image in memory with libspng as an 8-bit truecolour PNG. The context and the
 * output buffer are owned through unique_ptr deleters, so early returns free them.
 */
#include "png_encoder.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace pelorine {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

struct BufferDeleter {
  void operator()(void* buffer) const { std::free(buffer); }
};

}  // namespace

std::vector<uint8_t> EncodePngFile(const RgbImage& image) {
  if (image.empty()) return {};
  const std::unique_ptr<spng_ctx, ContextDeleter> context(
      spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(image.width);
  header.height = static_cast<uint32_t>(image.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  // Encoding to a buffer must be set before the image is encoded; any nonzero status gives no
  // bytes.
  if (spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
      spng_set_ihdr(context.get(), &header) != 0 ||
      spng_encode_image(context.get(), image.pixels.data(), image.pixels.size(),
                        SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    return {};
  }
  size_t size = 0;
  int error = 0;
  // The caller owns the returned buffer, so BufferDeleter frees it with free.
  const std::unique_ptr<void, BufferDeleter> buffer(
      spng_get_png_buffer(context.get(), &size, &error));
  if (!buffer || error != 0) return {};
  const auto* bytes = static_cast<const uint8_t*>(buffer.get());
  try {
    return std::vector<uint8_t>(bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace pelorine
