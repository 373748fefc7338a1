#include "codecs/png/png_decoder.h"

#include <spng.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace pelorine {
namespace {

constexpr std::string_view kKind = "PNG";
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libspng keeps the ancillary chunks it meets (text, profiles, unknown ones)
// and inflates the compressed ones, whether they are asked for or not. These
// caps bound that memory, so a text chunk that inflates to gigabytes, or a
// file of a great many chunks, is refused instead of held.
constexpr size_t kLargestChunk = size_t{16} << 20;
constexpr size_t kChunkMemory = size_t{64} << 20;

// Adam7: the first column of each pass and the distance between its pixels.
constexpr size_t kPassFirstColumn[] = {0, 4, 0, 2, 0, 1, 0};
constexpr size_t kPassColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kLastPass = 6;

// Deflate makes at most 1,032 bytes of every byte it reads.
constexpr uint64_t kMostInflatedPerByte = 1032;

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// A decode under way: the header has been read and the library is set up to
// hand out rows of 8-bit RGB, or RGBA when the file can be transparent.
struct PngDecode {
  Context context;
  spng_ihdr header{};
  bool with_alpha = false;

  size_t channels() const { return with_alpha ? 4 : 3; }
  bool interlaced() const {
    return header.interlace_method == SPNG_INTERLACE_ADAM7;
  }
};

// What a libspng error code says of the file.
DecodeFailure PngFailure(int error) {
  switch (error) {
    case SPNG_EMEM:
      return OutOfMemory();
    case SPNG_IO_EOF:
    case SPNG_EOF:
    case SPNG_EIDAT_TOO_SHORT:
      return CutShort(kKind);
    default:
      return Damaged(kKind, spng_strerror(error));
  }
}

// Reading the transparency chunk reads every chunk before the image data,
// so it is also where damage in them shows.
Decoded<bool> CanBeTransparent(spng_ctx* context, const spng_ihdr& header) {
  spng_trns transparency{};
  const int error = spng_get_trns(context, &transparency);
  if (error != 0 && error != SPNG_ECHUNKAVAIL) return PngFailure(error);
  return header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
         header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || error == 0;
}

// The least the image data inflates to: the samples alone, without the
// filter bytes and the padding of the rows.
uint64_t LeastImageDataSize(const spng_ihdr& header) {
  uint64_t channels = 1;  // greyscale and palette indices
  if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR) channels = 3;
  if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA) channels = 2;
  if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) channels = 4;
  return uint64_t{header.width} * header.height * channels * header.bit_depth /
         8;
}

// libspng checks the sides against the format's own limit only; the
// picture limits are checked here, so that the refusal can name the size.
Decoded<PngDecode> StartDecode(Bytes bytes, const DecodeLimits& limits) {
  PngDecode decode{Context(spng_ctx_new(0))};
  spng_ctx* context = decode.context.get();
  if (context == nullptr) return OutOfMemory();
  if (const int error =
          spng_set_png_buffer(context, bytes.data(), bytes.size());
      error != 0) {
    return PngFailure(error);
  }
  if (const int error =
          spng_set_chunk_limits(context, kLargestChunk, kChunkMemory);
      error != 0) {
    return PngFailure(error);
  }
  if (const int error = spng_get_ihdr(context, &decode.header); error != 0) {
    return PngFailure(error);
  }
  if (const DecodeStatus size = CheckPictureSize(kKind, decode.header.width,
                                                 decode.header.height, limits);
      !size) {
    return size.failure();
  }
  // A file too small to hold its picture is refused before the picture's
  // memory is set aside (an interlaced one is gathered whole).
  if (LeastImageDataSize(decode.header) >
      uint64_t{bytes.size()} * kMostInflatedPerByte) {
    return CutShort(kKind);
  }
  const Decoded<bool> can_be_transparent =
      CanBeTransparent(context, decode.header);
  if (!can_be_transparent) return can_be_transparent.failure();
  decode.with_alpha = *can_be_transparent;
  const int format = decode.with_alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
  if (const int error =
          spng_decode_image(context, nullptr, 0, format,
                            SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
      error != 0) {
    return PngFailure(error);
  }
  return decode;
}

// A damaged PNG gives no picture, even when the damage lies after the last
// row: the rest of the stream (the last image data chunk's checksum, the
// chunks after it, the end chunk) is read and checked too.
DecodeStatus CheckRestOfStream(spng_ctx* context) {
  if (const int error = spng_decode_chunks(context); error != 0) {
    return PngFailure(error);
  }
  return {};
}

// Decodes every row the file holds, in file order (for an interlaced file,
// the seven passes one after the other), into `row`, calling `take` with
// the row's place after each, until the last row has come and the rest of
// the stream is found sound.
template <typename TakeRow>
DecodeStatus DecodeEachRow(spng_ctx* context, std::vector<uint8_t>& row,
                           TakeRow take) {
  for (;;) {
    spng_row_info place{};
    const int info = spng_get_row_info(context, &place);
    // When the last passes of an interlaced picture are empty, the end shows
    // only here, one call after the last row.
    if (info == SPNG_EOI) return CheckRestOfStream(context);
    if (info != 0) return PngFailure(info);
    const int status = spng_decode_row(context, row.data(), row.size());
    if (status != 0 && status != SPNG_EOI) return PngFailure(status);
    take(place);
    if (status == SPNG_EOI) return CheckRestOfStream(context);
  }
}

// Copies the pixels at columns first, first + step, ... of a decoded row
// (RGB or RGBA) to the same columns of `rgb` and, for RGBA, `alpha`.
void CopyColumns(const std::vector<uint8_t>& row, bool with_alpha, size_t first,
                 size_t step, uint8_t* rgb, uint8_t* alpha) {
  const size_t channels = with_alpha ? 4 : 3;
  const size_t width = row.size() / channels;
  for (size_t x = first; x < width; x += step) {
    const uint8_t* pixel = row.data() + x * channels;
    std::copy_n(pixel, 3, rgb + x * 3);
    if (with_alpha) alpha[x] = pixel[3];
  }
}

// Rows arrive top first: each goes on to the sink as soon as it is decoded.
DecodeStatus StreamRows(PngDecode& decode, PictureRowSink& sink,
                        std::vector<uint8_t>& row) {
  if (!decode.with_alpha) {
    // An opaque row is decoded as RGB already, just as the sink takes it.
    return DecodeEachRow(decode.context.get(), row, [&](const spng_row_info&) {
      sink.TakeRow(row.data(), nullptr);
    });
  }
  const size_t width = decode.header.width;
  std::vector<uint8_t> rgb(width * 3);
  std::vector<uint8_t> alpha(width);
  return DecodeEachRow(decode.context.get(), row, [&](const spng_row_info&) {
    CopyColumns(row, true, 0, 1, rgb.data(), alpha.data());
    sink.TakeRow(rgb.data(), alpha.data());
  });
}

// The passes of an interlaced file each cover the whole height, so no row
// is complete before the last pass: the picture is gathered, then sent.
DecodeStatus GatherInterlacedRows(PngDecode& decode, const DecodeLimits& limits,
                                  PictureRowSink& sink,
                                  std::vector<uint8_t>& row) {
  Decoded<DecodedPicture> picture = AllocatePicture(
      decode.header.width, decode.header.height, decode.with_alpha, limits);
  if (!picture) return picture.status();
  const size_t width = decode.header.width;
  const DecodeStatus complete =
      DecodeEachRow(decode.context.get(), row, [&](const spng_row_info& place) {
        const int pass = std::clamp(place.pass, 0, kLastPass);
        uint8_t* alpha = decode.with_alpha
                             ? picture->alpha.data() + width * place.row_num
                             : nullptr;
        CopyColumns(row, decode.with_alpha, kPassFirstColumn[pass],
                    kPassColumnStep[pass],
                    picture->image.row(static_cast<int>(place.row_num)), alpha);
      });
  if (!complete) return complete;
  return SendRows(*picture, sink);
}

DecodeStatus DecodeRows(Bytes bytes, const DecodeLimits& limits,
                        PictureRowSink& sink) {
  Decoded<PngDecode> decode = StartDecode(bytes, limits);
  if (!decode) return decode.status();
  if (!decode->interlaced() &&
      !sink.Start(static_cast<int>(decode->header.width),
                  static_cast<int>(decode->header.height),
                  decode->with_alpha)) {
    return OutOfMemory();
  }
  // FitsLimits has bounded the width, so the row size cannot overflow.
  std::vector<uint8_t> row(size_t{decode->header.width} * decode->channels());
  return decode->interlaced() ? GatherInterlacedRows(*decode, limits, sink, row)
                              : StreamRows(*decode, sink, row);
}

}  // namespace

bool HasPngSignature(Bytes bytes) {
  return bytes.size() >= sizeof kSignature &&
         std::equal(std::begin(kSignature), std::end(kSignature),
                    bytes.begin());
}

DecodeStatus DecodePngRows(Bytes bytes, const DecodeLimits& limits,
                           PictureRowSink& sink) {
  if (!HasPngSignature(bytes)) return NotAPicture();
  return FailingOnOutOfMemory([&] { return DecodeRows(bytes, limits, sink); });
}

Decoded<DecodedPicture> DecodePng(Bytes bytes, const DecodeLimits& limits) {
  return CollectRows(DecodePngRows, bytes, limits);
}

std::optional<DecodeMemory> PngDecodeMemory(Bytes bytes,
                                            const DecodeLimits& limits,
                                            PictureRowSink& /*sink*/) {
  const Context context(spng_ctx_new(0));
  spng_ihdr header{};
  if (!context ||
      spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
      spng_get_ihdr(context.get(), &header) != 0 ||
      !FitsLimits(header.width, header.height, limits)) {
    return std::nullopt;
  }
  // libspng's scanlines of up to 8 bytes a pixel (this one and the one
  // above), the RGBA row it hands out, and that row split into RGB and
  // alpha.
  constexpr uint64_t kRowBytesPerPixel = 2 * 8 + 4 + 4;
  // The ancillary chunks it keeps, up to its cap; zlib's state.
  const uint64_t chunks =
      std::min<uint64_t>(kChunkMemory, bytes.size() * kMostInflatedPerByte);
  constexpr uint64_t kInflateState = uint64_t{64} << 10;
  DecodeMemory memory{
      static_cast<int>(header.width), static_cast<int>(header.height),
      PixelBytes(header.width, 1, kRowBytesPerPixel) + chunks + kInflateState};
  if (header.interlace_method == SPNG_INTERLACE_ADAM7) {
    memory.bytes += PixelBytes(header.width, header.height, 4);
  }
  return memory;
}

}  // namespace pelorine
