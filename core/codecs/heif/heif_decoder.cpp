#include "codecs/heif/heif_decoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "codecs/heif/heif_grid_corner.h"
#include "codecs/heif/heif_item_checks.h"
#include "codecs/heif/heif_meta.h"
#include "image/premultiplied_alpha.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "HEIF";

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
  void operator()(const heif_image_handle* handle) const {
    heif_image_handle_release(handle);
  }
};
struct ImageRelease {
  void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const {
    heif_decoding_options_free(options);
  }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;
using Options = std::unique_ptr<heif_decoding_options, OptionsFree>;

// libheif's error in the failure's terms, its message the detail.
DecodeFailure FailureOf(const heif_error& error) {
  const std::string_view message =
      error.message != nullptr ? error.message : "";
  if (error.subcode == heif_suberror_End_of_data) return CutShort(kKind);
  if (error.code == heif_error_Memory_allocation_error &&
      error.subcode != heif_suberror_Security_limit_exceeded) {
    return OutOfMemory();
  }
  if (error.code == heif_error_Unsupported_feature ||
      error.code == heif_error_Unsupported_filetype) {
    return NotSupported(std::string("HEIF variant (") + std::string(message) +
                        ")");
  }
  return Damaged(kKind, message);
}

// libheif hands alpha premultiplied as the file stores it; the sink takes it
// straight.
void Unpremultiply(uint8_t* pixels, size_t stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + stride * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x, pixel += 4) {
      for (int c = 0; c < 3; ++c)
        pixel[c] = Unpremultiplied(pixel[c], pixel[3]);
    }
  }
}

// The primary image's handle, after the file's items are checked; the
// context lives as long as the handle.
Decoded<Handle> OpenPrimary(const HeifMeta& meta, Bytes bytes,
                            const DecodeLimits& limits) {
  if (DecodeStatus items = CheckHeifItems(meta, bytes, limits); !items) {
    return items.failure();
  }
  const Context context(heif_context_alloc());
  if (!context) return OutOfMemory();
  heif_context_set_maximum_image_size_limit(
      context.get(),
      static_cast<int>(std::min<uint32_t>(limits.max_side, INT32_MAX)));
  if (const heif_error error = heif_context_read_from_memory_without_copy(
          context.get(), bytes.data(), bytes.size(), nullptr);
      error.code != heif_error_Ok) {
    return FailureOf(error);
  }
  heif_image_handle* primary = nullptr;
  if (const heif_error error =
          heif_context_get_primary_image_handle(context.get(), &primary);
      error.code != heif_error_Ok) {
    return FailureOf(error);
  }
  Handle handle(primary);
  // The sides as shown, after rotation and clean aperture.
  if (DecodeStatus size =
          CheckPictureSize(kKind, heif_image_handle_get_width(primary),
                           heif_image_handle_get_height(primary), limits);
      !size) {
    return size.failure();
  }
  return handle;
}

Decoded<Handle> OpenPrimary(Bytes bytes, const DecodeLimits& limits) {
  const Decoded<HeifMeta> meta = ReadHeifMeta(bytes);
  if (!meta) return meta.failure();
  return OpenPrimary(*meta, bytes, limits);
}

// Decodes the image of `handle` and sends its top-left `shown_width` x
// `shown_height` to the sink.
DecodeStatus SendDecoded(const heif_image_handle* handle, int shown_width,
                         int shown_height, PictureRowSink& sink) {
  const Options options(heif_decoding_options_alloc());
  if (!options) return OutOfMemory();
  const int width = heif_image_handle_get_width(handle);
  const int height = heif_image_handle_get_height(handle);
  const bool with_alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  if (const heif_error error =
          heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                            with_alpha ? heif_chroma_interleaved_RGBA
                                       : heif_chroma_interleaved_RGB,
                            options.get());
      error.code != heif_error_Ok) {
    return FailureOf(error);
  }
  const Image image(decoded);
  int stride = 0;
  uint8_t* pixels =
      heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  if (pixels == nullptr ||
      heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
      heif_image_get_height(image.get(), heif_channel_interleaved) != height ||
      heif_image_get_bits_per_pixel(image.get(), heif_channel_interleaved) !=
          (with_alpha ? 32 : 24)) {
    return Damaged(kKind, "an image of another size than it says");
  }
  shown_width = std::min(width, shown_width);
  shown_height = std::min(height, shown_height);
  if (with_alpha && heif_image_is_premultiplied_alpha(image.get()) != 0) {
    Unpremultiply(pixels, static_cast<size_t>(stride), shown_width,
                  shown_height);
  }
  return SendInterleavedRows(pixels, static_cast<size_t>(stride), shown_width,
                             shown_height, with_alpha, sink);
}

DecodeStatus DecodeRows(Bytes bytes, const DecodeLimits& limits,
                        PictureRowSink& sink) {
  const Decoded<HeifMeta> meta = ReadHeifMeta(bytes);
  if (!meta) return meta.failure();
  const Decoded<Handle> whole = OpenPrimary(*meta, bytes, limits);
  if (!whole) return whole.failure();
  const int width = heif_image_handle_get_width(whole->get());
  const int height = heif_image_handle_get_height(whole->get());
  const PictureNeed need = sink.Need(width, height);
  if (need.kind != PictureNeed::Kind::kTopLeft || need.width <= 0 ||
      need.height <= 0) {
    return SendDecoded(whole->get(), width, height, sink);
  }
  // Own size of a large grid decodes only the tiles of the corner shown;
  // libheif decodes any other image whole all the same. An alpha grid
  // would need its own corner.
  if (heif_image_handle_has_alpha_channel(whole->get()) == 0) {
    if (const auto corner =
            HeifGridCorner(*meta, bytes, need.width, need.height)) {
      const Decoded<Handle> part = OpenPrimary(*corner, limits);
      if (!part) return part.failure();
      return SendDecoded(part->get(), need.width, need.height, sink);
    }
  }
  return SendDecoded(whole->get(), need.width, need.height, sink);
}

}  // namespace

DecodeStatus DecodeHeifRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink) {
  return FailingOnOutOfMemory([&] { return DecodeRows(bytes, limits, sink); });
}

std::optional<DecodeMemory> HeifDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& /*sink*/) {
  const Decoded<Handle> handle = OpenPrimary(bytes, limits);
  if (!handle) return std::nullopt;
  const int width = heif_image_handle_get_width(handle->get());
  const int height = heif_image_handle_get_height(handle->get());
  // libheif holds the codec's frame, its YCbCr copy and the RGB or RGBA
  // handed out at once: measured at 10 (HEIC, 4:2:0) to 14 (AVIF, 4:4:4)
  // bytes a pixel in all, for 12-megapixel photos. The codec's frames are
  // of about the declared size: the items' check refuses coded images
  // larger than that but for their codec's rounding.
  constexpr uint64_t kBytesPerPixel = 15;
  constexpr uint64_t kLibraryState = uint64_t{16} << 20;
  return DecodeMemory{
      width, height, PixelBytes(width, height, kBytesPerPixel) + kLibraryState};
}

}  // namespace pelorine
