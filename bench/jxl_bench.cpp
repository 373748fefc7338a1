// Times JPEG XL decoding against libjxl's own djxl (decoding without writing
// an output) on the same file in the same run: the full decode, and the way
// from the file to the first paint in each display mode; each way's peak
// memory is measured in a child process of its own. Photo: 24 Mpx, cjxl's
// visually lossless distance 1.
//   jxl_bench [RUNS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/jxl/jxl_decoder.h"
#include "decode_ways.h"
#include "photo_like_image.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

bool WritePpm(const std::string& path, const pelorine::RgbImage& image) {
  std::ofstream file(path, std::ios::binary);
  file << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  file.write(reinterpret_cast<const char*>(image.pixels.data()),
             static_cast<std::streamsize>(image.pixels.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0;
      pelorine::RunAsChild(argc, argv, pelorine::DecodeJxlRows, status)) {
    return status;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const auto folder = std::filesystem::temp_directory_path();
  const std::string source = (folder / "pelorine-bench-jxl.ppm").string();
  const std::string path = (folder / "pelorine-bench.jxl").string();
  if (!WritePpm(source, pelorine::MakePhotoLikeImage(kWidth, kHeight)) ||
      std::system(
          ("cjxl -d 1 '" + source + "' '" + path + "' 2>/dev/null").c_str()) !=
          0) {
    std::printf("cannot make %s (cjxl: scripts/install-deps.sh test)\n",
                path.c_str());
    return 1;
  }
  std::filesystem::remove(source);
  std::printf("median of %d runs; peak memory is the largest resident size\n",
              runs);
  pelorine::PrintPictureFile("24mpx-distance-1", kWidth, kHeight, path);
  const pelorine::WayRun library =
      pelorine::MeasureCommand(argv[0], {"djxl", "--quiet", path}, runs);
  pelorine::WayRun ways[3];
  pelorine::MeasureWays(argv[0], path, runs, pelorine::DecodeJxlRows, ways);
  pelorine::ReportWay("djxl, no output", library, library.ms, "djxl", "");
  pelorine::ReportWays(ways, library.ms, "djxl", /*tiled=*/false);
  std::filesystem::remove(path);
  return 0;
}
