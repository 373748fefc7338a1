// Times TIFF decoding against libtiff's own tiff2rgba on the same files in
// the same run: the full decode, and the way from the file to the first
// paint in each display mode; each way's peak memory is measured in a child
// process of its own. Photos: 24 Mpx in LZW strips, 24 Mpx in JPEG strips,
// 100 Mpx in LZW tiles.
//   tiff_bench [RUNS]
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_timing.h"
#include "child_process.h"
#include "codecs/tiff/tiff_decoder.h"
#include "io/read_whole_file.h"
#include "photo_like_image.h"
#include "render/source_picture.h"

namespace {

using pelorine::DisplayMode;
using pelorine::MedianMs;
using pelorine::RenderingSettings;
using pelorine::SourcePicture;

const RenderingSettings kSettings{
    410, 202, {240, 240, 240}, pelorine::Resampling::kAreaAverage};

struct Photo {
  const char* name;
  int width;
  int height;
  uint16_t compression;
  int tile_side;  // strips of 16 rows when 0
};

// Writes the photo-like picture as an RGB TIFF; false when it cannot.
bool WritePhotoLikeTiff(const std::string& path, const Photo& photo) {
  const pelorine::RgbImage image =
      pelorine::MakePhotoLikeImage(photo.width, photo.height);
  if (image.pixels.empty()) return false;
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, photo.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, photo.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, photo.compression);
  if (photo.compression == COMPRESSION_JPEG) {
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
  } else {
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  }
  bool written = true;
  if (photo.tile_side == 0) {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    for (int y = 0; y < photo.height && written; ++y) {
      written = TIFFWriteScanline(tiff, const_cast<uint8_t*>(image.row(y)),
                                  static_cast<uint32_t>(y), 0) == 1;
    }
  } else {
    const int side = photo.tile_side;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    std::vector<uint8_t> tile(static_cast<size_t>(side) * side * 3);
    for (int top = 0; top < photo.height && written; top += side) {
      for (int left = 0; left < photo.width && written; left += side) {
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = 0; y < side && top + y < photo.height; ++y) {
          const int columns = std::min(side, photo.width - left);
          std::copy_n(image.row(top + y) + static_cast<size_t>(left) * 3,
                      static_cast<size_t>(columns) * 3,
                      tile.begin() + static_cast<size_t>(y) * side * 3);
        }
        written = TIFFWriteTile(tiff, tile.data(), left, top, 0, 0) >= 0;
      }
    }
  }
  TIFFClose(tiff);
  return written;
}

// Takes the rows and keeps none of them: what the full decode costs alone.
class DiscardingSink : public pelorine::PictureRowSink {
 public:
  bool Start(int, int height, bool) override {
    rows_ = height;
    return true;
  }
  void TakeRow(const uint8_t*, const uint8_t*) override { --rows_; }
  bool complete() const { return rows_ == 0; }

 private:
  int rows_ = -1;
};

enum class Way { kFull, kOwnSize, kFit };

// Reads the file and decodes it as the way asks: the whole picture, or what
// the source canvas decodes for its first paint in a mode; false when it
// fails.
bool Decode(const std::string& path, Way way) {
  auto bytes = pelorine::ReadWholeFile(path);
  if (!bytes) return false;
  if (way == Way::kFull) {
    DiscardingSink sink;
    return pelorine::DecodeTiffRows(*bytes, {}, sink) && sink.complete();
  }
  bool decoded = false;
  SourcePicture picture([&](pelorine::Bytes file,
                            pelorine::PictureRowSink& sink) {
    pelorine::DecodeStatus status = pelorine::DecodeTiffRows(file, {}, sink);
    decoded = status.ok();
    return status;
  });
  picture.SetDisplayMode(way == Way::kFit ? DisplayMode::kScaledToFit
                                          : DisplayMode::kOwnSize);
  picture.SetBytes(std::move(*bytes));
  picture.Rendering(kSettings);
  return decoded;
}

struct Run {
  double ms = 0;
  long peak_kib = -1;
};

void Report(const char* label, const Run& run, double reference_ms,
            const char* goal) {
  if (run.peak_kib < 0) {
    std::printf("  %-30s      failed\n", label);
    return;
  }
  std::printf("  %-30s %8.1f ms %5.2f x tiff2rgba %7.1f MiB  %s\n", label,
              run.ms, run.ms / reference_ms, run.peak_kib / 1024.0, goal);
}

void Measure(const char* self, const Photo& photo, int runs) {
  const auto folder = std::filesystem::temp_directory_path();
  const std::string path =
      (folder / ("pelorine-bench-" + std::string(photo.name) + ".tif"))
          .string();
  const std::string converted =
      (folder / "pelorine-bench-tiff2rgba.tif").string();
  if (!WritePhotoLikeTiff(path, photo)) {
    std::printf("%s: cannot write %s\n", photo.name, path.c_str());
    return;
  }
  std::printf("%s: %d x %d, %.1f MiB; the picture holds %.1f MiB as RGB\n",
              photo.name, photo.width, photo.height,
              std::filesystem::file_size(path) / (1024.0 * 1024),
              3.0 * photo.width * photo.height / (1024.0 * 1024));

  Run library;
  bool library_failed = false;
  library.ms = MedianMs(runs, [&] {
    const pelorine::ChildRun run = pelorine::RunChild(
        {"tiff2rgba", "-c", "none", "-M", "0", path, converted});
    library_failed = library_failed || !run.succeeded;
    library.peak_kib = std::max(library.peak_kib, run.peak_kib);
  });
  std::filesystem::remove(converted);
  if (library_failed) library.peak_kib = -1;

  Run ways[3];
  for (const Way way : {Way::kFull, Way::kOwnSize, Way::kFit}) {
    Run& run = ways[static_cast<int>(way)];
    bool failed = false;
    run.ms = MedianMs(runs, [&] { failed = failed || !Decode(path, way); });
    const pelorine::ChildRun child = pelorine::RunChild(
        {self, "--child", std::to_string(static_cast<int>(way)), path});
    run.peak_kib = failed || !child.succeeded ? -1 : child.peak_kib;
  }
  Report("tiff2rgba -c none -M 0", library, library.ms, "");
  Report("full decode", ways[0], library.ms, "goal <= 1.1 x");
  Report("read + first paint, own size", ways[1], library.ms,
         photo.tile_side > 0 ? "goal <= 0.3 x full decode" : "");
  Report("read + first paint, fit", ways[2], library.ms,
         "goal: peak <= picture + 32 MiB");
  std::printf("  %-30s %8.2f x full decode\n", "    own size",
              ways[1].ms / ways[0].ms);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    return Decode(argv[3], static_cast<Way>(std::atoi(argv[2]))) ? 0 : 1;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  if (std::system("command -v tiff2rgba >/dev/null 2>&1") != 0) {
    std::printf("tiff2rgba is missing: scripts/install-deps.sh test\n");
    return 1;
  }
  std::printf("median of %d runs; peak memory is the largest resident size\n",
              runs);
  const Photo photos[] = {
      {"24mpx-lzw-strips", 6000, 4000, COMPRESSION_LZW, 0},
      {"24mpx-jpeg-strips", 6000, 4000, COMPRESSION_JPEG, 0},
      {"100mpx-lzw-tiles", 12500, 8000, COMPRESSION_LZW, 256},
  };
  for (const Photo& photo : photos) Measure(argv[0], photo, runs);
  return 0;
}
