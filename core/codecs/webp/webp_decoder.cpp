#include "codecs/webp/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace pelorine {
namespace {

constexpr std::string_view kKind = "WebP";

// What libwebp's status says of the file.
DecodeFailure WebpFailure(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return CutShort(kKind);
    case VP8_STATUS_OUT_OF_MEMORY:
      return OutOfMemory();
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return NotSupported("a WebP feature of this file");
    default:
      return Damaged(kKind);
  }
}

struct DemuxerDelete {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxerDelete>;

// The first frame of the file, with its place on the canvas.
class FirstFrame {
 public:
  explicit FirstFrame(const WebPDemuxer* demuxer)
      : found_(WebPDemuxGetFrame(demuxer, 1, &frame_) != 0) {}
  ~FirstFrame() {
    if (found_) WebPDemuxReleaseIterator(&frame_);
  }
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;

  bool found() const { return found_; }
  const WebPIterator& operator*() const { return frame_; }
  const WebPIterator* operator->() const { return &frame_; }

 private:
  WebPIterator frame_{};
  bool found_;
};

// libwebp's fancy chroma upsampling takes a crop's right and bottom edges for
// the picture's, which changes the pixels next to them; a crop this much
// wider and taller keeps every needed pixel as the whole decode makes it.
constexpr int kCropMargin = 2;

// The frame's pixels as libwebp decodes them, of the part a need asks for:
// RGBA when the frame has alpha, else RGB.
class DecodedFrame {
 public:
  DecodedFrame() { WebPInitDecoderConfig(&config_); }
  ~DecodedFrame() { WebPFreeDecBuffer(&config_.output); }
  DecodedFrame(const DecodedFrame&) = delete;
  DecodedFrame& operator=(const DecodedFrame&) = delete;

  DecodeStatus Decode(const WebPIterator& frame, const PictureNeed& need) {
    config_.output.colorspace = frame.has_alpha ? MODE_RGBA : MODE_RGB;
    int width = frame.width;
    int height = frame.height;
    WebPDecoderOptions& options = config_.options;
    const bool smaller = need.width > 0 && need.height > 0 &&
                         (need.width < width || need.height < height);
    if (smaller && need.kind == PictureNeed::Kind::kTopLeft) {
      width = std::min(width, need.width + kCropMargin);
      height = std::min(height, need.height + kCropMargin);
      options.use_cropping = 1;
      options.crop_width = width;
      options.crop_height = height;
    } else if (smaller && need.kind == PictureNeed::Kind::kShrunk) {
      width = std::min(width, need.width);
      height = std::min(height, need.height);
      options.use_scaling = 1;
      options.scaled_width = width;
      options.scaled_height = height;
    }
    const VP8StatusCode status =
        WebPDecode(frame.fragment.bytes, frame.fragment.size, &config_);
    if (status != VP8_STATUS_OK) return WebpFailure(status);
    if (config_.output.width != width || config_.output.height != height) {
      return Damaged(kKind, "a frame of another size than it says");
    }
    return {};
  }
  int width() const { return config_.output.width; }
  int height() const { return config_.output.height; }
  bool with_alpha() const { return config_.output.colorspace == MODE_RGBA; }
  const uint8_t* row(int y) const {
    const WebPRGBABuffer& pixels = config_.output.u.RGBA;
    return pixels.rgba + static_cast<size_t>(pixels.stride) * y;
  }

 private:
  WebPDecoderConfig config_;
};

// Sends the canvas row by row: the frame's pixels where it lies from
// (x_offset, y_offset) on, and transparent black where it does not.
DecodeStatus SendCanvasRows(int canvas_width, int canvas_height, int x_offset,
                            int y_offset, const DecodedFrame& frame,
                            PictureRowSink& sink) {
  const bool covers_canvas = x_offset == 0 && y_offset == 0 &&
                             frame.width() == canvas_width &&
                             frame.height() == canvas_height;
  const bool with_alpha = frame.with_alpha() || !covers_canvas;
  if (!sink.Start(canvas_width, canvas_height, with_alpha)) {
    return OutOfMemory();
  }
  const size_t width = static_cast<size_t>(canvas_width);
  std::vector<uint8_t> rgb(width * 3);
  std::vector<uint8_t> alpha(with_alpha ? width : 0);
  uint8_t* alpha_row = with_alpha ? alpha.data() : nullptr;
  const size_t first_column = static_cast<size_t>(x_offset);
  const size_t channels = frame.with_alpha() ? 4 : 3;
  for (int y = 0; y < canvas_height; ++y) {
    std::fill(rgb.begin(), rgb.end(), 0);
    std::fill(alpha.begin(), alpha.end(), 0);
    const int frame_y = y - y_offset;
    if (frame_y >= 0 && frame_y < frame.height()) {
      const uint8_t* pixel = frame.row(frame_y);
      for (int x = 0; x < frame.width(); ++x, pixel += channels) {
        const size_t column = first_column + x;
        std::copy_n(pixel, 3, rgb.data() + column * 3);
        if (with_alpha) alpha[column] = frame.with_alpha() ? pixel[3] : kOpaque;
      }
    }
    sink.TakeRow(rgb.data(), alpha_row);
  }
  return {};
}

// The demuxer takes only a whole, well-formed file; the partial demuxer
// tells a file cut short from a damaged one.
DecodeFailure DemuxFailure(const WebPData& data) {
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  const Demuxer partial(WebPDemuxPartial(&data, &state));
  return state == WEBP_DEMUX_PARSE_ERROR ? Damaged(kKind) : CutShort(kKind);
}

DecodeStatus DecodeRows(Bytes bytes, const DecodeLimits& limits,
                        PictureRowSink& sink) {
  const WebPData data{bytes.data(), bytes.size()};
  const Demuxer demuxer(WebPDemux(&data));
  if (!demuxer) return DemuxFailure(data);
  const auto canvas_width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
  const auto canvas_height =
      WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
  if (const DecodeStatus size =
          CheckPictureSize(kKind, canvas_width, canvas_height, limits);
      !size) {
    return size;
  }
  const FirstFrame place(demuxer.get());
  // The demuxer checks this too; the rows below rely on it.
  if (!place.found() || place->x_offset < 0 || place->y_offset < 0 ||
      int64_t{place->x_offset} + place->width > canvas_width ||
      int64_t{place->y_offset} + place->height > canvas_height) {
    return Damaged(kKind, "no frame on the canvas");
  }
  // Only a frame that is the whole canvas is decoded to the part shown; one
  // placed on a larger canvas is rare enough to be decoded whole.
  const bool covers_canvas = place->x_offset == 0 && place->y_offset == 0 &&
                             place->width == static_cast<int>(canvas_width) &&
                             place->height == static_cast<int>(canvas_height);
  const PictureNeed need =
      covers_canvas ? sink.Need(place->width, place->height) : PictureNeed{};
  DecodedFrame frame;
  if (const DecodeStatus decoded = frame.Decode(*place, need); !decoded) {
    return decoded;
  }
  // A frame decoded to a part or shrunk is the canvas it stands for.
  return covers_canvas
             ? SendCanvasRows(frame.width(), frame.height(), 0, 0, frame, sink)
             : SendCanvasRows(static_cast<int>(canvas_width),
                              static_cast<int>(canvas_height), place->x_offset,
                              place->y_offset, frame, sink);
}

}  // namespace

DecodeStatus DecodeWebpRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink) {
  return FailingOnOutOfMemory([&] { return DecodeRows(bytes, limits, sink); });
}

std::optional<DecodeMemory> WebpDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink) {
  const WebPData data{bytes.data(), bytes.size()};
  const Demuxer demuxer(WebPDemux(&data));
  if (!demuxer) return std::nullopt;
  const auto canvas_width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
  const auto canvas_height =
      WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
  const FirstFrame frame(demuxer.get());
  WebPBitstreamFeatures features;
  if (!FitsLimits(canvas_width, canvas_height, limits) || !frame.found() ||
      WebPGetFeatures(frame->fragment.bytes, frame->fragment.size, &features) !=
          VP8_STATUS_OK) {
    return std::nullopt;
  }
  // The part decoded, as DecodeRows asks for it: at most the whole frame.
  const bool covers_canvas = frame->x_offset == 0 && frame->y_offset == 0 &&
                             frame->width == static_cast<int>(canvas_width) &&
                             frame->height == static_cast<int>(canvas_height);
  int64_t part_width = frame->width;
  int64_t part_height = frame->height;
  if (covers_canvas) {
    const PictureNeed need = sink.Need(frame->width, frame->height);
    if (need.width > 0 && need.height > 0) {
      const int margin =
          need.kind == PictureNeed::Kind::kTopLeft ? kCropMargin : 0;
      part_width = std::min<int64_t>(part_width, need.width + margin);
      part_height = std::min<int64_t>(part_height, need.height + margin);
    }
  }
  // The decoded part as RGBA; rows of the canvas and the library's row
  // caches and rescaler, at most this much a pixel of the frame's width.
  constexpr uint64_t kRowBytesPerPixel = 256;
  constexpr uint64_t kLibraryState = uint64_t{1} << 20;
  uint64_t memory = PixelBytes(part_width, part_height, 4) +
                    PixelBytes(canvas_width, 1, kRowBytesPerPixel) +
                    kLibraryState;
  // Lossless data decodes into ARGB of the whole frame, whatever part is
  // asked for; the alpha of lossy data into a plane of it.
  constexpr int kLossless = 2;
  const uint64_t frame_bytes_per_pixel =
      features.format == kLossless ? 4 : (features.has_alpha ? 1 : 0);
  memory += PixelBytes(frame->width, frame->height, frame_bytes_per_pixel);
  return DecodeMemory{static_cast<int>(canvas_width),
                      static_cast<int>(canvas_height), memory};
}

}  // namespace pelorine
