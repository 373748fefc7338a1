// Splits a batch of 12-megapixel photos in fit mode into PNG tiles with
// pelorine-split -j 2 and, in the same run on the same files, with
// ImageMagick, libvips, Pillow (with draft()) and sharp (installed with npm
// into the work folder) (scripts/install-deps.sh bench), two pictures at a
// time, and reports pictures per second, the ratios and the peak memory;
// then the same with a 3 x 3 grid of 300-pixel tiles.
//   split_batch_bench [PICTURES] [PELORINE_SPLIT]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "codecs/png/png_decoder.h"
#include "codecs/png/png_encoder.h"
#include "io/read_whole_file.h"
#include "io/write_whole_file.h"
#include "photo_like_jpeg.h"

namespace {

namespace fs = std::filesystem;
using pelorine::RgbImage;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct Measurement {
  double seconds = 0;
  // Of every process of the run together. On a busy machine the wall time
  // favours programs that run more threads, which win more of the CPU from
  // the other load; the CPU time does not.
  double cpu_seconds = 0;
  long peak_kib = 0;  // the largest process of the run
  bool succeeded = false;
};

// Runs the shell command in `folder`; its wall and CPU time and the peak
// resident memory of the largest process it ran.
Measurement Measure(const fs::path& folder, const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const pelorine::ChildRun run =
      pelorine::RunChild({"/bin/sh", "-c", command}, folder.string());
  const std::chrono::duration<double> elapsed =
      std::chrono::steady_clock::now() - start;
  return {elapsed.count(), run.cpu_seconds, run.peak_kib, run.succeeded};
}

// The first of the programs that exists. Debian's ImageMagick 6 is called by
// its full name, so that no other "convert" on the PATH stands in for it.
std::string FirstExisting(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs `script` for every photo, two at a time, as sh -c SCRIPT NAME PHOTO:
// $0 is the peer's folder, $1 the photo, and $out its tiles' folder.
std::string EveryPhotoTwoAtATime(const std::string& name,
                                 const std::string& script) {
  return "ls photos/*.jpg | xargs -P 2 -I PHOTO sh -c "
         "'out=$0/$(basename \"$1\" .jpg) && mkdir -p \"$out\" && " +
         script + "' " + name + " PHOTO";
}

std::string RegionX(int number) {
  return std::to_string(104 * ((number - 1) % 4));
}
std::string RegionY(int number) {
  return std::to_string(104 * ((number - 1) / 4));
}

// The photo shrunk to fit 410 x 202 and centred on the background; each of
// the eight 98 x 98 regions inside a black one-pixel frame, written out.
std::string MagickScript(const std::string& convert) {
  std::string script = convert +
                       " \"$1\" -resize 410x202 -background \"#efefef\" "
                       "-gravity center -extent 410x202 +gravity "
                       "-bordercolor black";
  for (int number = 1; number <= 8; ++number) {
    script += " \\( +clone -crop 98x98+" + RegionX(number) + "+" +
              RegionY(number) + " +repage -border 1 -write \"$out/" +
              std::to_string(number) + ".png\" +delete \\)";
  }
  return script + " null:";
}

// The vips command line does one operation a call. Centring the thumbnail
// on a canvas one pixel wider on every side and blacking out the frame lines
// with a mask makes every tile one plain crop.
std::string VipsScript(const std::string& vips) {
  std::string script =
      vips +
      " thumbnail \"$1\" \"$out/fit.v\" 410 --height 202 --size down && " +
      vips +
      " gravity \"$out/fit.v\" \"$out/area.v\" centre 412 204 "
      "--extend background --background \"239 239 239\" && " +
      vips + " boolean \"$out/area.v\" frames.png \"$out/framed.v\" and";
  for (int number = 1; number <= 8; ++number) {
    script += " && " + vips + " extract_area \"$out/framed.v\" \"$out/" +
              std::to_string(number) + ".png\" " + RegionX(number) + " " +
              RegionY(number) + " 100 100";
  }
  return script + " && rm \"$out\"/*.v";
}

// Pillow and node start slowly: each runs over half of the photos, in two
// processes at once, as "PROGRAM SCRIPT OUT PHOTO...".
std::string HalvesTwoAtATime(const std::string& program,
                             const std::string& out) {
  return "ls photos/*.jpg | xargs -P 2 -n $(( ($(ls photos | wc -l) + 1) / "
         "2 )) " +
         program + " " + out;
}

// Fit into 410 x 202 on the background, with JPEG's own shrinking first, as
// Pillow's thumbnails do; eight framed 98 x 98 regions.
constexpr char kPillowScript[] = R"(
import os, sys
from PIL import Image
out = sys.argv[1]
for path in sys.argv[2:]:
    picture = Image.open(path)
    width, height = picture.size
    scale = min(410 / width, 202 / height, 1)
    shown = (round(width * scale), round(height * scale))
    picture.draft('RGB', shown)
    picture = picture.resize(shown, Image.BOX)
    area = Image.new('RGB', (410, 202), (239, 239, 239))
    area.paste(picture, ((410 - shown[0]) // 2, (202 - shown[1]) // 2))
    folder = os.path.join(out, os.path.splitext(os.path.basename(path))[0])
    os.makedirs(folder, exist_ok=True)
    for n in range(8):
        x, y = 104 * (n % 4), 104 * (n // 4)
        tile = Image.new('RGB', (100, 100), (0, 0, 0))
        tile.paste(area.crop((x, y, x + 98, y + 98)), (1, 1))
        tile.save(os.path.join(folder, '%d.png' % (n + 1)))
)";

constexpr char kSharpScript[] = R"(
const sharp = require('sharp');
const fs = require('fs');
const path = require('path');
sharp.concurrency(1);
const [out, ...photos] = process.argv.slice(2);
(async () => {
  for (const photo of photos) {
    const shown = await sharp(photo)
        .resize({width: 410, height: 202, fit: 'inside',
                 withoutEnlargement: true})
        .raw().toBuffer({resolveWithObject: true});
    const left = Math.floor((410 - shown.info.width) / 2);
    const top = Math.floor((202 - shown.info.height) / 2);
    const area = await sharp(shown.data, {raw: shown.info})
        .extend({left, top, right: 410 - shown.info.width - left,
                 bottom: 202 - shown.info.height - top,
                 background: '#efefef'})
        .raw().toBuffer({resolveWithObject: true});
    const folder = path.join(out, path.basename(photo, '.jpg'));
    fs.mkdirSync(folder, {recursive: true});
    for (let n = 0; n < 8; ++n) {
      await sharp(area.data, {raw: area.info})
          .extract({left: 104 * (n % 4), top: 104 * Math.floor(n / 4),
                    width: 98, height: 98})
          .extend({left: 1, top: 1, right: 1, bottom: 1,
                   background: '#000000'})
          .png().toFile(path.join(folder, (n + 1) + '.png'));
    }
  }
})();
)";

bool WriteText(const fs::path& path, const char* text) {
  std::ofstream file(path);
  file << text;
  return static_cast<bool>(file);
}

// White, with black where a tile's frame runs in the padded area.
RgbImage FrameMask() {
  RgbImage mask = pelorine::MakeFilledImage(412, 204, {255, 255, 255});
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const bool frame_column = x % 104 == 0 || x % 104 == 99;
      const bool frame_row = y % 104 == 0 || y % 104 == 99;
      if (frame_column || frame_row) mask.set(x, y, {0, 0, 0});
    }
  }
  return mask;
}

// The mean difference per channel between two tile files, or -1 when either
// does not decode as a 100 x 100 PNG.
double MeanDifference(const fs::path& a, const fs::path& b) {
  const auto decode = [](const fs::path& path) {
    const auto bytes = pelorine::ReadWholeFile(path.string());
    return pelorine::DecodePng(
        bytes ? pelorine::Bytes(*bytes) : pelorine::Bytes(),
        pelorine::DecodeLimits{});
  };
  const auto first = decode(a);
  const auto second = decode(b);
  if (!first || !second || first->image.width != 100 ||
      first->image.height != 100 || second->image.width != 100 ||
      second->image.height != 100) {
    return -1;
  }
  double total = 0;
  for (size_t i = 0; i < first->image.pixels.size(); ++i) {
    total += std::abs(first->image.pixels[i] - second->image.pixels[i]);
  }
  return total / static_cast<double>(first->image.pixels.size());
}

int CountPngFiles(const fs::path& folder) {
  int count = 0;
  if (!fs::exists(folder)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    count += entry.path().extension() == ".png";
  }
  return count;
}

void Report(const char* name, int pictures, const Measurement& run,
            const Measurement& ours, const char* goal) {
  std::printf("%-32s %7.2f s %6.2f pictures/s %6.1f/CPU s  peak %6.1f MiB",
              name, run.seconds, pictures / run.seconds,
              pictures / run.cpu_seconds, run.peak_kib / 1024.0);
  if (&run != &ours) {
    std::printf("  pelorine-split -j 2 is %.2fx, %.2fx by CPU%s",
                run.seconds / ours.seconds, run.cpu_seconds / ours.cpu_seconds,
                goal);
  }
  std::printf("%s\n", run.succeeded ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  const int pictures = argc > 1 ? std::atoi(argv[1]) : 100;
  const std::string split = argc > 2 ? argv[2] : PELORINE_SPLIT;
  const std::string convert = FirstExisting(
      {"/usr/bin/convert-im6.q16", "/usr/bin/magick", "/usr/bin/convert"});
  const std::string vips = FirstExisting({"/usr/bin/vips"});
  if (pictures < 1 || convert.empty() || vips.empty()) {
    std::fprintf(stderr,
                 "usage: split_batch_bench [PICTURES] [PELORINE_SPLIT]\n"
                 "needs ImageMagick and vips: scripts/install-deps.sh bench\n");
    return 2;
  }

  const fs::path work = fs::temp_directory_path() / "pelorine-split-bench";
  fs::remove_all(work);
  fs::create_directories(work / "photos");
  const fs::path first = work / "photos" / "photo-000.jpg";
  if (!pelorine::WritePhotoLikeJpeg(first.string(), kWidth, kHeight) ||
      !WriteText(work / "pillow.py", kPillowScript) ||
      !WriteText(work / "sharp.js", kSharpScript) ||
      !pelorine::WriteWholeFile((work / "frames.png").string(),
                                pelorine::EncodePngFile(FrameMask()))) {
    std::fprintf(stderr, "cannot write into %s\n", work.c_str());
    return 1;
  }
  std::string photos;
  for (int i = 0; i < pictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "photo-%03d.jpg", i);
    if (i > 0) fs::copy_file(first, work / "photos" / name);
    photos += std::string(" photos/") + name;
  }
  std::printf("%d photo-like %d x %d JPEGs of %.1f MiB; fit mode, PNG tiles\n",
              pictures, kWidth, kHeight, fs::file_size(first) / 1048576.0);

  const std::string split_options = " -q --mode fit --format png --output ";
  const Measurement ours =
      Measure(work, split + " -j 2" + split_options + "ours" + photos);
  const Measurement one_job =
      Measure(work, split + " -j 1" + split_options + "one-job" + photos);
  const Measurement magick =
      Measure(work, EveryPhotoTwoAtATime("magick", MagickScript(convert)));
  const Measurement libvips =
      Measure(work, EveryPhotoTwoAtATime("vips", VipsScript(vips)));
  // What any vips pipeline needs at least: decoding and shrinking.
  const Measurement thumbnails = Measure(
      work, EveryPhotoTwoAtATime("thumbnails",
                                 vips + " thumbnail \"$1\" \"$out/fit.v\" 410 "
                                        "--height 202 --size down"));

  const Measurement pillow =
      Measure(work, HalvesTwoAtATime("/usr/bin/python3 pillow.py", "pillow"));
  // sharp comes from npm, into the work folder, and is gone with it.
  const bool has_sharp =
      std::system(("cd '" + work.string() +
                   "' && npm install --silent --no-save --no-audit --no-fund "
                   "sharp >/dev/null 2>&1")
                      .c_str()) == 0;
  const Measurement sharp =
      has_sharp ? Measure(work, HalvesTwoAtATime("node sharp.js", "sharp"))
                : Measurement{};
  const Measurement nine_tiles = Measure(
      work, split +
                " -j 2 -q --mode fit --grid 3x3 --tile-size 300 --output "
                "nine-tiles" +
                photos);

  Report("pelorine-split -j 2", pictures, ours, ours, "");
  Report("pelorine-split -j 1", pictures, one_job, ours, "");
  Report("ImageMagick convert, 2 at a time", pictures, magick, ours,
         " (goal >= 3)");
  Report("vips, 2 at a time", pictures, libvips, ours, " (goal >= 1.5)");
  Report("vips thumbnail alone, 2 at a time", pictures, thumbnails, ours, "");
  Report("Pillow with draft(), 2 at a time", pictures, pillow, ours,
         " (goal >= 1.2)");
  if (has_sharp) {
    Report("sharp, 2 at a time", pictures, sharp, ours, " (goal >= 1.5)");
  } else {
    std::printf("sharp: not measured (npm install sharp failed)\n");
  }
  Report("pelorine-split 3 x 3 of 300 px", pictures, nine_tiles, ours, "");
  std::printf("peak memory of one job: %.1f MiB (goal < 64)\n",
              one_job.peak_kib / 1024.0);
  std::printf(
      "tile files: ours %d, ImageMagick %d, vips %d, Pillow %d, sharp %d "
      "(of %d)\n",
      CountPngFiles(work / "ours"), CountPngFiles(work / "magick"),
      CountPngFiles(work / "vips"), CountPngFiles(work / "pillow"),
      CountPngFiles(work / "sharp"), pictures * 8);
  // The peers resample with other kernels and round the centring their own
  // way; the tiles must still show the same part of the photo.
  for (int number = 1; number <= 8; ++number) {
    const std::string tile = "photo-000/" + std::to_string(number) + ".png";
    std::printf(
        "tile %d, mean difference per channel from ours: "
        "ImageMagick %.2f, vips %.2f, Pillow %.2f, sharp %.2f\n",
        number, MeanDifference(work / "ours" / tile, work / "magick" / tile),
        MeanDifference(work / "ours" / tile, work / "vips" / tile),
        MeanDifference(work / "ours" / tile, work / "pillow" / tile),
        MeanDifference(work / "ours" / tile, work / "sharp" / tile));
  }
  fs::remove_all(work);
  return 0;
}
