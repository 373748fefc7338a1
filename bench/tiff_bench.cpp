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

#include "codecs/tiff/tiff_decoder.h"
#include "decode_ways.h"
#include "photo_like_image.h"

namespace {

// One benchmark picture: the name goes into its temporary file name, and the size, compression and
// tile side decide how WritePhotoLikeTiff stores it.
struct Photo {
  const char* name;
  int width;
  int height;
  uint16_t compression;
  int tile_side;  // strips of 16 rows when 0
};

// Writes the photo-like picture as an RGB TIFF; false when it cannot.
bool WritePhotoLikeTiff(const std::string& path, const Photo& photo) {
  // The whole picture is built in memory first; an empty pixel vector counts as failure.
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
  // JPEG pictures are stored as YCbCr with JPEGCOLORMODE_RGB, so libtiff converts the RGB rows
  // handed to it. Other compressions get the horizontal predictor.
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
    // Strips of 16 rows. TIFFWriteScanline returns 1 on success, and the loop stops at the first
    // failure.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    for (int y = 0; y < photo.height && written; ++y) {
      written = TIFFWriteScanline(tiff, const_cast<uint8_t*>(image.row(y)),
                                  static_cast<uint32_t>(y), 0) == 1;
    }
  } else {
    const int side = photo.tile_side;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    // One tile of side x side RGB pixels, reused for every tile.
    std::vector<uint8_t> tile(static_cast<size_t>(side) * side * 3);
    for (int top = 0; top < photo.height && written; top += side) {
      for (int left = 0; left < photo.width && written; left += side) {
        // The buffer is cleared for each tile, so edge tiles are padded with zeros rather than the
        // previous tile's pixels. Example: 12500 wide in 256-pixel tiles makes 49 columns of
        // tiles, and the last one copies only 12500 - 12288 = 212 columns.
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = 0; y < side && top + y < photo.height; ++y) {
          const int columns = std::min(side, photo.width - left);
          std::copy_n(image.row(top + y) + static_cast<size_t>(left) * 3,
                      static_cast<size_t>(columns) * 3,
                      tile.begin() + static_cast<size_t>(y) * side * 3);
        }
        // TIFFWriteTile returns -1 on error.
        written = TIFFWriteTile(tiff, tile.data(), left, top, 0, 0) >= 0;
      }
    }
  }
  // The file is closed even after a failed write; the result still reports that failure.
  TIFFClose(tiff);
  return written;
}

// Writes the test file, times tiff2rgba on it as the reference, then times this project's ways and
// reports them against that reference. Both files are removed afterwards.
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
  pelorine::PrintPictureFile(photo.name, photo.width, photo.height, path);

  const pelorine::WayRun library = pelorine::MeasureCommand(
      self, {"tiff2rgba", "-c", "none", "-M", "0", path, converted}, runs);
  // Only the conversion's time matters; its output is removed, and the same name is reused for
  // each photo.
  std::filesystem::remove(converted);
  pelorine::WayRun ways[3];
  pelorine::MeasureWays(self, path, runs, pelorine::DecodeTiffRows, ways);
  pelorine::ReportWay("tiff2rgba -c none -M 0", library, library.ms,
                      "tiff2rgba", "");
  // The tiff2rgba median is the baseline for each way, and the last argument is true only for the
  // tiled photo.
  pelorine::ReportWays(ways, library.ms, "tiff2rgba", photo.tile_side > 0);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  // When RunAsChild finds this process was started as one of the measuring children, its status
  // becomes the exit code. This check comes first, so a child never writes or times the test
  // pictures.
  if (int status = 0;
      pelorine::RunAsChild(argc, argv, pelorine::DecodeTiffRows, status)) {
    return status;
  }
  // Defaults to 3 runs; a non-numeric argument gives 0 through atoi.
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  // The POSIX shell's command -v fails when tiff2rgba is not on the path.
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
  // argv[0] is passed on as self, the program that MeasureCommand and MeasureWays are given.
  for (const Photo& photo : photos) Measure(argv[0], photo, runs);
  return 0;
}
