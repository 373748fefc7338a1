#include "codecs/png/png_encoder.h"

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

std::vector<uint8_t> Encode(int width, int height, uint8_t colour_type,
                            const std::vector<uint8_t>& pixels) {
  const std::unique_ptr<spng_ctx, ContextDeleter> context(
      spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = colour_type;
  if (spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
      spng_set_ihdr(context.get(), &header) != 0 ||
      spng_encode_image(context.get(), pixels.data(), pixels.size(),
                        SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    return {};
  }
  size_t size = 0;
  int error = 0;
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

}  // namespace

std::vector<uint8_t> EncodePngFile(const RgbImage& image) {
  if (image.empty()) return {};
  return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR,
                image.pixels);
}

std::vector<uint8_t> EncodePngFileWithAlpha(const DecodedPicture& picture) {
  if (picture.opaque()) return EncodePngFile(picture.image);
  const RgbImage& image = picture.image;
  const size_t pixel_count = picture.alpha.size();
  if (image.empty() || pixel_count != image.pixels.size() / 3) return {};
  std::vector<uint8_t> rgba;
  try {
    rgba.resize(pixel_count * 4);
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (size_t i = 0; i < pixel_count; ++i) {
    rgba[4 * i] = image.pixels[3 * i];
    rgba[4 * i + 1] = image.pixels[3 * i + 1];
    rgba[4 * i + 2] = image.pixels[3 * i + 2];
    rgba[4 * i + 3] = picture.alpha[i];
  }
  return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                rgba);
}

}  // namespace pelorine
