#include "codecs/png/png_encoder.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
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

// The profile's name is not shown anywhere; PNG only wants one.
bool SetProfile(spng_ctx* context, Bytes icc_profile) {
  if (icc_profile.empty()) return true;
  spng_iccp profile{};
  const char name[] = "ICC profile";
  std::copy(std::begin(name), std::end(name), profile.profile_name);
  profile.profile_len = icc_profile.size();
  // libspng copies the profile and only reads it.
  profile.profile =
      const_cast<char*>(reinterpret_cast<const char*>(icc_profile.data()));
  return spng_set_iccp(context, &profile) == 0;
}

std::vector<uint8_t> Encode(int width, int height, uint8_t colour_type,
                            const std::vector<uint8_t>& pixels,
                            Bytes icc_profile) {
  const std::unique_ptr<spng_ctx, ContextDeleter> context(
      spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = colour_type;
  // Every row takes the Paeth filter, which leaves mostly small differences;
  // run-length matching packs those within a few per cent of zlib's default
  // search at a fraction of its time. Letting libspng try all five filters
  // on each row saves 1-2 % in size and costs as much as the packing.
  if (spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
      spng_set_option(context.get(), SPNG_FILTER_CHOICE,
                      SPNG_FILTER_CHOICE_PAETH) != 0 ||
      spng_set_option(context.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE) !=
          0 ||
      spng_set_ihdr(context.get(), &header) != 0 ||
      !SetProfile(context.get(), icc_profile) ||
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

std::vector<uint8_t> EncodePngFile(const RgbImage& image, Bytes icc_profile) {
  if (image.empty()) return {};
  return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR,
                image.pixels, icc_profile);
}

std::vector<uint8_t> EncodePngFileWithAlpha(const DecodedPicture& picture,
                                            Bytes icc_profile) {
  if (picture.opaque()) return EncodePngFile(picture.image, icc_profile);
  const std::vector<uint8_t> rgba = RgbaPixels(picture);
  if (rgba.empty()) return {};
  const RgbImage& image = picture.image;
  return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                rgba, icc_profile);
}

}  // namespace pelorine
