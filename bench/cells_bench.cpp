// Cuts a 24-megapixel photo-like JPEG into 3 x 3 JPEG cells at quality 90
// with pelorine-split -m cells and, in the same run on the same file, with
// the peers: djpeg | cjpeg of the whole picture (what any cutter must at
// least do), ImageMagick's -crop 3x3@, Pillow and sharp (nine extracts of
// one input; installed with npm into a temporary folder when npm is there).
// Reports the CPU time and peak memory of each, and the ratios to the goals.
//   cells_bench [WIDTH HEIGHT] [PELORINE_SPLIT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "photo_like_jpeg.h"

namespace {

namespace fs = std::filesystem;

struct Peer {
  const char* name;
  std::string command;  // run with sh -c in the work folder
};

pelorine::ChildRun Measure(const fs::path& folder, const std::string& command) {
  return pelorine::RunChild({"/bin/sh", "-c", command}, folder.string());
}

void Report(const char* name, const pelorine::ChildRun& run,
            const pelorine::ChildRun& reference) {
  std::printf("%-30s CPU %6.2f s (%.2fx djpeg | cjpeg)  peak %7.1f MiB%s\n",
              name, run.cpu_seconds, run.cpu_seconds / reference.cpu_seconds,
              run.peak_kib / 1024.0, run.succeeded ? "" : "  FAILED");
}

// Nine extracts of one input, each written as soon as it is made.
constexpr char kSharpScript[] = R"(
const sharp = require('sharp');
sharp.concurrency(1);
const input = sharp('photo.jpg');
input.metadata().then(async ({width, height}) => {
  const w = Math.floor(width / 3), h = Math.floor(height / 3);
  for (let row = 0; row < 3; ++row) {
    for (let column = 0; column < 3; ++column) {
      await input.clone()
          .extract({left: column * w, top: row * h, width: w, height: h})
          .jpeg({quality: 90})
          .toFile('sharp/' + (row * 3 + column + 1) + '.jpg');
    }
  }
});
)";

constexpr char kPillowScript[] = R"(
from PIL import Image
picture = Image.open('photo.jpg')
picture.load()
w, h = picture.width // 3, picture.height // 3
for row in range(3):
    for column in range(3):
        cell = picture.crop((column * w, row * h, (column + 1) * w, (row + 1) * h))
        cell.save('pillow/%d.jpg' % (row * 3 + column + 1), quality=90)
)";

bool WriteText(const fs::path& path, const char* text) {
  std::ofstream file(path);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
  const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
  const std::string split = argc == 2  ? argv[1]
                            : argc > 3 ? argv[3]
                                       : PELORINE_SPLIT;
  const fs::path work = fs::temp_directory_path() / "pelorine-cells-bench";
  fs::remove_all(work);
  for (const char* folder : {"ours", "magick", "sharp", "pillow"}) {
    fs::create_directories(work / folder);
  }
  if (!pelorine::WritePhotoLikeJpeg((work / "photo.jpg").string(), width,
                                    height) ||
      !WriteText(work / "sharp.js", kSharpScript) ||
      !WriteText(work / "pillow.py", kPillowScript)) {
    std::fprintf(stderr, "cannot write into %s\n", work.c_str());
    return 1;
  }
  std::printf(
      "a photo-like %d x %d JPEG (%.1f megapixels, %.1f MiB) into "
      "3 x 3 JPEG cells at quality 90\n",
      width, height, width * static_cast<double>(height) / 1e6,
      fs::file_size(work / "photo.jpg") / 1048576.0);

  // sharp comes from npm, into the work folder, and is gone with it.
  const bool has_sharp =
      std::system(("cd '" + work.string() +
                   "' && npm install --silent --no-save --no-audit --no-fund "
                   "sharp >/dev/null 2>&1")
                      .c_str()) == 0;
  const pelorine::ChildRun reference =
      Measure(work, "djpeg photo.jpg | cjpeg -quality 90 > whole.jpg");
  const pelorine::ChildRun ours =
      Measure(work, split +
                        " -q -m cells --grid 3x3 -f jpeg --quality 90 -o ours "
                        "photo.jpg");
  const pelorine::ChildRun magick =
      Measure(work,
              "convert-im6.q16 photo.jpg -crop 3x3@ +repage -quality 90 "
              "magick/%d.jpg");
  const pelorine::ChildRun pillow = Measure(work, "/usr/bin/python3 pillow.py");
  Report("djpeg | cjpeg, whole picture", reference, reference);
  Report("pelorine-split -m cells", ours, reference);
  std::printf(
      "  goals: CPU at most 1.3x djpeg | cjpeg, peak at most 32 MiB "
      "(48 MiB at 100 megapixels)\n");
  Report("ImageMagick -crop 3x3@", magick, reference);
  Report("Pillow", pillow, reference);
  if (has_sharp) {
    Report("sharp, nine extracts", Measure(work, "node sharp.js"), reference);
  } else {
    std::printf("sharp: not measured (npm install sharp failed)\n");
  }
  fs::remove_all(work);
  return 0;
}
