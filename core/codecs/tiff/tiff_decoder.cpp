#include "codecs/tiff/tiff_decoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/premultiplied_alpha.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "TIFF";

// Rows are asked of libtiff in bands of whole strips or tiles of about this
// many pixels, so that no strip or tile is decoded twice and the RGBA band
// stays small beside the picture.
constexpr uint64_t kBandPixels = uint64_t{1} << 20;

// The file's bytes, read by libtiff through its client procedures as if
// they were a file: positions beyond the end read nothing.
struct MemoryFile {
  Bytes bytes;
  toff_t position = 0;
};

tmsize_t ReadFile(thandle_t handle, void* buffer, tmsize_t size) {
  MemoryFile& file = *static_cast<MemoryFile*>(handle);
  if (size <= 0 || file.position >= file.bytes.size()) return 0;
  const size_t count =
      std::min(static_cast<size_t>(size), file.bytes.size() - file.position);
  std::memcpy(buffer, file.bytes.data() + file.position, count);
  file.position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteFile(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekFile(thandle_t handle, toff_t offset, int whence) {
  MemoryFile& file = *static_cast<MemoryFile*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = file.position;
  if (whence == SEEK_END) base = file.bytes.size();
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  file.position = base + offset;
  return file.position;
}

int CloseFile(thandle_t) { return 0; }

toff_t FileSize(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->bytes.size();
}

// libtiff maps files read-only and never writes to what it maps.
int MapFile(thandle_t handle, void** base, toff_t* size) {
  const Bytes bytes = static_cast<MemoryFile*>(handle)->bytes;
  *base = const_cast<uint8_t*>(bytes.data());
  *size = bytes.size();
  return 1;
}

void UnmapFile(thandle_t, void*, toff_t) {}

// Keeps libtiff's first error for the failure's detail; its later ones
// follow from the first.
int KeepFirstError(TIFF*, void* user_data, const char*, const char* format,
                   va_list arguments) {
  std::string& error = *static_cast<std::string*>(user_data);
  if (error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    error = text;
  }
  return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OpenOptionsFree {
  void operator()(TIFFOpenOptions* options) const {
    TIFFOpenOptionsFree(options);
  }
};
using OpenOptions = std::unique_ptr<TIFFOpenOptions, OpenOptionsFree>;

struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

// A picture within the limits needs no single block larger than its strip
// or tile buffers, at most four 16-bit samples a pixel; larger requests come
// from hostile tags and are refused by libtiff itself.
tmsize_t LargestAllocation(const DecodeLimits& limits) {
  constexpr uint64_t kSmallest = uint64_t{1} << 20;
  constexpr uint64_t kBytesPerPixel = 8;
  return static_cast<tmsize_t>(
      std::max(kSmallest, limits.max_pixels * kBytesPerPixel));
}

// libtiff's RGBA reader words the variants it does not take as "Sorry, can
// not handle ..."; anything else it says is wrong with the file.
DecodeFailure RgbaReaderRefusal(std::string_view message) {
  constexpr std::string_view kCannotHandle = "Sorry, can not handle ";
  if (message.starts_with(kCannotHandle)) {
    message.remove_prefix(kCannotHandle.size());
    return NotSupported(std::string("TIFF ") + std::string(message));
  }
  return Damaged(kKind, message);
}

// What the RGBA reader would misread or refuse, said in the file's terms.
DecodeStatus CheckSamples(TIFF* tiff) {
  uint16_t format = SAMPLEFORMAT_UINT;
  uint16_t bits = 1;
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  const std::string depth = std::to_string(bits) + "-bit";
  if (format == SAMPLEFORMAT_IEEEFP) {
    return NotSupported("TIFF with " + depth + " floating-point samples");
  }
  if (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_VOID) {
    return NotSupported("TIFF with " + depth + " signed or complex samples");
  }
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
    return NotSupported("TIFF with " + depth + " samples");
  }
  if (!TIFFIsCODECConfigured(compression)) {
    std::string variant = "TIFF compression " + std::to_string(compression);
    if (const TIFFCodec* codec = TIFFFindCODEC(compression)) {
      variant += std::string(" (") + codec->name + ")";
    }
    return NotSupported(variant);
  }
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tiff, message)) return RgbaReaderRefusal(message);
  return {};
}

// True when the header points the first directory beyond the end of the
// file, as when a writer that puts it last was cut off.
bool FirstDirectoryBeyondEnd(Bytes bytes) {
  constexpr size_t kByteOrderAndVersion = 4;
  if (bytes.size() < kByteOrderAndVersion) return true;
  const bool big_endian = bytes[0] == 'M';
  const bool big_tiff = bytes[big_endian ? 3 : 2] == 43;
  const size_t field = big_tiff ? 8 : 4;
  const size_t length = big_tiff ? 8 : 4;
  if (bytes.size() < field + length) return true;
  uint64_t offset = 0;
  for (size_t i = 0; i < length; ++i) {
    const size_t at = field + (big_endian ? i : length - 1 - i);
    offset = offset << 8 | bytes[at];
  }
  return offset >= bytes.size();
}

// True when a strip or tile of the image lies, wholly or in part, beyond the
// end of the file.
bool StripsBeyondEnd(TIFF* tiff, uint64_t file_size) {
  const uint32_t count =
      TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  for (uint32_t strile = 0; strile < count; ++strile) {
    int failed = 0;
    const uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, strile, &failed);
    const uint64_t size = TIFFGetStrileByteCountWithErr(tiff, strile, &failed);
    if (failed || offset > file_size || size > file_size - offset) return true;
  }
  return false;
}

class RgbaReader {
 public:
  RgbaReader() = default;
  ~RgbaReader() {
    if (begun_) TIFFRGBAImageEnd(&image_);
  }
  RgbaReader(const RgbaReader&) = delete;
  RgbaReader& operator=(const RgbaReader&) = delete;

  DecodeStatus Begin(TIFF* tiff) {
    char message[1024] = {};
    begun_ = TIFFRGBAImageBegin(&image_, tiff, /*stoponerr=*/1, message) != 0;
    if (!begun_) return RgbaReaderRefusal(message);
    // Rows as stored: the orientation tag is not applied, as for JPEG.
    image_.req_orientation = image_.orientation;
    return {};
  }
  bool with_alpha() const { return image_.alpha != 0; }
  // Reads `rows` rows of the first `width` columns from row `top` on into
  // `band`, as libtiff's packed ABGR.
  bool Read(uint32_t top, uint32_t width, uint32_t rows,
            std::vector<uint32_t>& band) {
    image_.row_offset = static_cast<int>(top);
    image_.col_offset = 0;
    return TIFFRGBAImageGet(&image_, band.data(), width, rows) != 0;
  }

 private:
  TIFFRGBAImage image_{};
  bool begun_ = false;
};

// Rows of a band of whole strips or tiles, of about kBandPixels pixels.
uint32_t BandRows(TIFF* tiff, uint32_t width, uint32_t height) {
  uint32_t unit = 0;
  if (TIFFIsTiled(tiff)) {
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
  } else {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
  }
  unit = std::clamp<uint32_t>(unit, 1, height);
  const uint64_t units =
      std::max<uint64_t>(1, kBandPixels / (uint64_t{unit} * width));
  return static_cast<uint32_t>(std::min<uint64_t>(unit * units, height));
}

// Opens the file for reading, its first error kept in `error`; both must
// outlive the handle. Null when libtiff cannot read it, or the memory for
// its options cannot be had.
Tiff OpenTiff(MemoryFile& file, const DecodeLimits& limits,
              std::string& error) {
  const OpenOptions options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), LargestAllocation(limits));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepFirstError, &error);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, nullptr);
  // Mapped, the strips and tiles are read where they lie; unmapped, libtiff
  // 4.5 refuses tiled 8-bit palette pictures.
  return Tiff(TIFFClientOpenExt("TIFF", "r", &file, ReadFile, WriteFile,
                                SeekFile, CloseFile, FileSize, MapFile,
                                UnmapFile, options.get()));
}

// The top-left part of the picture a need asks for.
void NarrowToNeed(const PictureNeed& need, uint32_t& width, uint32_t& height) {
  if (need.kind == PictureNeed::Kind::kTopLeft && need.width > 0 &&
      need.height > 0) {
    width = std::min(width, static_cast<uint32_t>(need.width));
    height = std::min(height, static_cast<uint32_t>(need.height));
  }
}

DecodeStatus DecodeRows(Bytes bytes, const DecodeLimits& limits,
                        PictureRowSink& sink) {
  std::string error;
  MemoryFile file{bytes};
  const Tiff tiff = OpenTiff(file, limits, error);
  if (!tiff) {
    return FirstDirectoryBeyondEnd(bytes) ? CutShort(kKind)
                                          : Damaged(kKind, error);
  }

  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  if (DecodeStatus size = CheckPictureSize(kKind, width, height, limits);
      !size) {
    return size;
  }
  if (DecodeStatus samples = CheckSamples(tiff.get()); !samples) {
    return samples;
  }
  // A file cut short is refused before the picture is allocated.
  if (StripsBeyondEnd(tiff.get(), bytes.size())) return CutShort(kKind);
  RgbaReader reader;
  if (DecodeStatus begun = reader.Begin(tiff.get()); !begun) return begun;

  NarrowToNeed(sink.Need(static_cast<int>(width), static_cast<int>(height)),
               width, height);
  const bool with_alpha = reader.with_alpha();
  if (!sink.Start(static_cast<int>(width), static_cast<int>(height),
                  with_alpha)) {
    return OutOfMemory();
  }
  const uint32_t band_rows = BandRows(tiff.get(), width, height);
  std::vector<uint32_t> band(size_t{width} * band_rows);
  std::vector<uint8_t> rgb(size_t{width} * 3);
  std::vector<uint8_t> alpha(with_alpha ? width : 0);
  for (uint32_t top = 0; top < height; top += band_rows) {
    const uint32_t rows = std::min(band_rows, height - top);
    if (!reader.Read(top, width, rows, band)) return Damaged(kKind, error);
    for (uint32_t row = 0; row < rows; ++row) {
      const uint32_t* pixel = band.data() + size_t{row} * width;
      uint8_t* out = rgb.data();
      for (uint32_t x = 0; x < width; ++x, ++pixel, out += 3) {
        const uint32_t a = TIFFGetA(*pixel);
        if (with_alpha) {
          // libtiff's RGBA pixels carry colour premultiplied by alpha.
          alpha[x] = static_cast<uint8_t>(a);
          out[0] = Unpremultiplied(TIFFGetR(*pixel), a);
          out[1] = Unpremultiplied(TIFFGetG(*pixel), a);
          out[2] = Unpremultiplied(TIFFGetB(*pixel), a);
        } else {
          out[0] = static_cast<uint8_t>(TIFFGetR(*pixel));
          out[1] = static_cast<uint8_t>(TIFFGetG(*pixel));
          out[2] = static_cast<uint8_t>(TIFFGetB(*pixel));
        }
      }
      sink.TakeRow(rgb.data(), with_alpha ? alpha.data() : nullptr);
    }
  }
  return {};
}

}  // namespace

DecodeStatus DecodeTiffRows(Bytes bytes, const DecodeLimits& limits,
                            PictureRowSink& sink) {
  return FailingOnOutOfMemory([&] { return DecodeRows(bytes, limits, sink); });
}

std::optional<DecodeMemory> TiffDecodeMemory(Bytes bytes,
                                             const DecodeLimits& limits,
                                             PictureRowSink& sink) {
  std::string error;
  MemoryFile file{bytes};
  const Tiff tiff = OpenTiff(file, limits, error);
  uint32_t width = 0;
  uint32_t height = 0;
  if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
      !FitsLimits(width, height, limits)) {
    return std::nullopt;
  }
  DecodeMemory memory{static_cast<int>(width), static_cast<int>(height)};
  NarrowToNeed(sink.Need(memory.width, memory.height), width, height);
  // A band of RGBA, the RGB and alpha row made of it, the decoded strip or
  // tile the RGBA reader converts from, and the codec's state.
  constexpr uint64_t kCodecState = uint64_t{1} << 20;
  const uint64_t strile = TIFFIsTiled(tiff.get()) ? TIFFTileSize64(tiff.get())
                                                  : TIFFStripSize64(tiff.get());
  memory.bytes = PixelBytes(width, BandRows(tiff.get(), width, height), 4) +
                 PixelBytes(width, 1, 4) + strile + kCodecState;
  return memory;
}

}  // namespace pelorine
