// Times HEIF decoding against libheif's own heif-convert and libavif's
// avifdec on the same files in the same run: the full decode, and the way
// from the file to the first paint in each display mode; each way's peak
// memory is measured in a child process of its own. Both commands write
// Y4M, which takes no colour conversion and no compression, so they stand
// for their decode alone. Photos, made with heif-enc and avifenc from the
// photo-like picture: 12 Mpx HEIC as heif-enc writes it (one tile), 12 Mpx
// AVIF, and 12 Mpx AVIF in a grid of 512 x 512 tiles (heif-enc writes no
// grids of several tiles; avifenc does).
//   heif_bench [RUNS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/heif/heif_decoder.h"
#include "codecs/png/png_encoder.h"
#include "decode_ways.h"
#include "io/write_whole_file.h"
#include "photo_like_image.h"

namespace {

struct Photo {
  const char* name;
  int width;
  int height;
  // The encoder, run on the PNG of the picture to write the file.
  std::vector<std::string> encoder;
  bool grid;
};

// Writes the photo-like picture as a PNG and encodes it; false when either
// fails.
bool WritePhoto(const std::string& path, const Photo& photo) {
  const std::string png = path + ".png";
  {
    const pelorine::RgbImage image =
        pelorine::MakePhotoLikeImage(photo.width, photo.height);
    if (!pelorine::WriteWholeFile(png, pelorine::EncodePngFile(image))) {
      return false;
    }
  }
  std::vector<std::string> command = photo.encoder;
  command.insert(command.end(), {png, "-o", path});
  const bool encoded = pelorine::RunChild(command).succeeded;
  std::filesystem::remove(png);
  return encoded;
}

void Measure(const char* self, const Photo& photo, int runs) {
  const auto folder = std::filesystem::temp_directory_path();
  const std::string path =
      (folder / ("pelorine-bench-" + std::string(photo.name))).string();
  const std::string y4m = (folder / "pelorine-bench-reference.y4m").string();
  if (!WritePhoto(path, photo)) {
    std::printf("%s: cannot write %s\n", photo.name, path.c_str());
    return;
  }
  pelorine::PrintPictureFile(photo.name, photo.width, photo.height, path);

  const pelorine::WayRun heif_convert =
      pelorine::MeasureCommand(self, {"heif-convert", path, y4m}, runs);
  const bool avif = path.ends_with(".avif");
  const pelorine::WayRun avifdec =
      avif ? pelorine::MeasureCommand(self, {"avifdec", "-j", "all", path, y4m},
                                      runs)
           : pelorine::WayRun{};
  std::filesystem::remove(y4m);
  pelorine::WayRun ways[3];
  pelorine::MeasureWays(self, path, runs, pelorine::DecodeHeifRows, ways);
  pelorine::ReportWay("heif-convert to Y4M", heif_convert, heif_convert.ms,
                      "heif-convert", "");
  if (avif) {
    pelorine::ReportWay("avifdec to Y4M", avifdec, heif_convert.ms,
                        "heif-convert", "");
  }
  pelorine::ReportWays(ways, heif_convert.ms, "heif-convert", photo.grid);
  if (avif) {
    std::printf("  %-30s %8.2f x avifdec\n", "    full decode",
                ways[0].ms / avifdec.ms);
  }
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0;
      pelorine::RunAsChild(argc, argv, pelorine::DecodeHeifRows, status)) {
    return status;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  if (std::system("command -v heif-enc heif-convert avifenc avifdec "
                  ">/dev/null 2>&1") != 0) {
    std::printf(
        "heif-enc, heif-convert, avifenc or avifdec is missing: "
        "scripts/install-deps.sh test\n");
    return 1;
  }
  std::printf("median of %d runs; peak memory is the largest resident size\n",
              runs);
  const Photo photos[] = {
      {"12mpx.heic", 4096, 3072, {"heif-enc", "-q", "80"}, false},
      {"12mpx.avif", 4096, 3072, {"avifenc", "-s", "8", "-j", "all"}, false},
      {"12mpx-grid.avif",
       4096,
       3072,
       {"avifenc", "-s", "8", "-j", "all", "-g", "8x6"},
       true},
  };
  for (const Photo& photo : photos) Measure(argv[0], photo, runs);
  return 0;
}
