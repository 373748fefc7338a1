#include "codecs/gif/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "image/palette.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "GIF";

// An LZW code stands for at most 4,096 pixels and takes at least one bit
// (two in any file a writer makes; the bound stays safe for odd ones).
constexpr int64_t kMostPixelsPerLzwByte = 8 * 4096;

struct MemoryInput {
  Bytes bytes;
  size_t offset = 0;
};

// giflib's input function: hands out what is left of the block; a short
// count makes giflib report the file as truncated.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto& input = *static_cast<MemoryInput*>(gif->UserData);
  if (length <= 0) return 0;
  const size_t count =
      std::min(static_cast<size_t>(length), input.bytes.size() - input.offset);
  if (count > 0) {
    std::memcpy(buffer, input.bytes.data() + input.offset, count);
    input.offset += count;
  }
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// What giflib's last error code says of the file.
DecodeFailure GifFailure(int error) {
  if (error == D_GIF_ERR_READ_FAILED) return CutShort(kKind);
  const char* words = GifErrorString(error);
  return Damaged(kKind, words != nullptr ? words : "");
}

// Reads one extension. A graphic control extension sets the transparent index
// for the image that follows it; a malformed one is ignored like every other
// extension.
bool ReadExtension(GifFileType* gif, int& transparent_index) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock control;
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
      transparent_index = control.TransparentColor;
    }
  }
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Indices beyond the colour map read as black.
Palette MakePalette(const ColorMapObject& map) {
  Palette palette{};
  const int count = std::clamp(map.ColorCount, 0, 256);
  for (int i = 0; i < count; ++i) {
    palette[i] = {map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue};
  }
  return palette;
}

// The rows an image delivers, in file order: all of them, or the four passes
// of an interlaced image.
struct RowPass {
  int first_row;
  int step;
};
constexpr RowPass kSequentialRows[] = {{0, 1}};
constexpr RowPass kInterlacedRows[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The logical screen the first image is drawn on. A screen with a zero side
// takes the image's extent from (0, 0).
std::pair<int64_t, int64_t> ScreenSize(const GifFileType& gif) {
  if (gif.SWidth == 0 || gif.SHeight == 0) {
    return {int64_t{gif.Image.Left} + gif.Image.Width,
            int64_t{gif.Image.Top} + gif.Image.Height};
  }
  return {gif.SWidth, gif.SHeight};
}

// Draws the image whose descriptor giflib has just read onto its logical
// screen.
Decoded<DecodedPicture> DrawImage(GifFileType* gif, int transparent_index,
                                  const DecodeLimits& limits) {
  const GifImageDesc& image = gif->Image;
  const ColorMapObject* map =
      image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
  if (map == nullptr) return Damaged(kKind, "no colour map");
  if (const DecodeStatus size =
          CheckPictureSize(kKind, image.Width, image.Height, limits);
      !size) {
    return size.failure();
  }
  // An image too large for the bytes left is refused before the screen's
  // memory is set aside.
  const auto& input = *static_cast<const MemoryInput*>(gif->UserData);
  if (int64_t{image.Width} * image.Height >
      static_cast<int64_t>(input.bytes.size() - input.offset) *
          kMostPixelsPerLzwByte) {
    return CutShort(kKind);
  }
  const auto [screen_width, screen_height] = ScreenSize(*gif);
  // The screen is made once the first row has come: a file that declares a
  // giant screen but holds no image data is refused without the memory.
  Decoded<DecodedPicture> picture = DecodedPicture{};

  const Palette palette = MakePalette(*map);
  std::vector<GifPixelType> line(image.Width);
  const int visible_columns = static_cast<int>(
      std::clamp<int64_t>(screen_width - image.Left, 0, image.Width));
  bool any_transparent = image.Left > 0 || image.Top > 0 ||
                         image.Left + image.Width < screen_width ||
                         image.Top + image.Height < screen_height;
  const std::span<const RowPass> passes =
      image.Interlace ? std::span<const RowPass>(kInterlacedRows)
                      : std::span<const RowPass>(kSequentialRows);
  for (const RowPass& pass : passes) {
    for (int row = pass.first_row; row < image.Height; row += pass.step) {
      if (DGifGetLine(gif, line.data(), image.Width) == GIF_ERROR) {
        return GifFailure(gif->Error);
      }
      if (picture->image.empty()) {
        picture = AllocatePicture(screen_width, screen_height,
                                  /*with_alpha=*/true, limits);
        if (!picture) return picture;
      }
      const int64_t y = int64_t{image.Top} + row;
      if (y >= screen_height || visible_columns == 0) continue;
      const size_t offset = static_cast<size_t>(y) * screen_width + image.Left;
      uint8_t* alpha = picture->alpha.data() + offset;
      uint8_t* rgb = picture->image.pixels.data() + offset * 3;
      for (int x = 0; x < visible_columns; ++x) {
        if (line[x] == transparent_index) {
          any_transparent = true;
          continue;
        }
        const Rgb colour = palette[line[x]];
        rgb[x * 3] = colour.red;
        rgb[x * 3 + 1] = colour.green;
        rgb[x * 3 + 2] = colour.blue;
        alpha[x] = 255;
      }
    }
  }
  if (!any_transparent) std::vector<uint8_t>().swap(picture->alpha);
  return picture;
}

// Skips the extensions before the first image, remembering the transparent
// index that applies to it, and reads that image's descriptor.
DecodeStatus ReadFirstImageDescriptor(GifFileType* gif,
                                      int& transparent_index) {
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
      return GifFailure(gif->Error);
    }
    if (record == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif, transparent_index)) {
        return GifFailure(gif->Error);
      }
      continue;
    }
    // The trailer before any image leaves nothing to show.
    if (record != IMAGE_DESC_RECORD_TYPE) return Damaged(kKind, "no image");
    if (DGifGetImageDesc(gif) == GIF_ERROR) return GifFailure(gif->Error);
    return {};
  }
}

// Draws the first image; later images are never read.
Decoded<DecodedPicture> DecodeFirstImage(GifFileType* gif,
                                         const DecodeLimits& limits) {
  int transparent_index = NO_TRANSPARENT_COLOR;
  if (const DecodeStatus read =
          ReadFirstImageDescriptor(gif, transparent_index);
      !read) {
    return read.failure();
  }
  return DrawImage(gif, transparent_index, limits);
}

}  // namespace

Decoded<DecodedPicture> DecodeGif(Bytes bytes, const DecodeLimits& limits) {
  MemoryInput input{bytes};
  int error = 0;
  const GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
  if (!gif) return GifFailure(error);
  try {
    return DecodeFirstImage(gif.get(), limits);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

std::optional<DecodeMemory> GifDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& /*sink*/) {
  MemoryInput input{bytes};
  int error = 0;
  const GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
  int transparent_index = NO_TRANSPARENT_COLOR;
  if (!gif || !ReadFirstImageDescriptor(gif.get(), transparent_index)) {
    return std::nullopt;
  }
  const auto [width, height] = ScreenSize(*gif);
  return WholePictureMemory(width, height, /*with_alpha=*/true, limits);
}

}  // namespace pelorine
