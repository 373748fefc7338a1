// Times the way from a large photo on disk to the first paint in each display
// mode, against djpeg and libvips on the same file in the same run, and
// measures the peak memory of every way in a child process of its own.
// Photos: 24 Mpx baseline and progressive, 100 Mpx baseline.
//   picture_pipeline_bench [RUNS]
// vips (Debian libvips-tools, scripts/install-deps.sh bench) is optional.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "child_process.h"
#include "io/read_whole_file.h"
#include "photo_like_jpeg.h"
#include "render/source_picture.h"

namespace {

using pelorine::DisplayMode;
using pelorine::MedianMs;
using pelorine::RenderingSettings;
using pelorine::SourcePicture;

const RenderingSettings kSettings{
    410, 202, {240, 240, 240}, pelorine::Resampling::kAreaAverage};

// What the canvas does for the user: read the file, paint in the first mode,
// then, if asked, switch to the other and paint again.
enum class Way { kOwnSize, kFit, kOwnSizeThenFit };

void FirstPaints(SourcePicture& picture, const std::string& path, Way way) {
  picture.SetDisplayMode(way == Way::kFit ? DisplayMode::kScaledToFit
                                          : DisplayMode::kOwnSize);
  picture.SetBytes(*pelorine::ReadWholeFile(path));
  picture.Rendering(kSettings);
  if (way == Way::kOwnSizeThenFit) {
    picture.SetDisplayMode(DisplayMode::kScaledToFit);
    picture.Rendering(kSettings);
  }
}

struct Run {
  double ms = 0;
  long peak_kib = -1;
};

// Runs a program to its end; its peak resident memory in KiB, or -1 when it
// fails.
long PeakKiBOfProgram(const std::vector<std::string>& arguments) {
  const pelorine::ChildRun run = pelorine::RunChild(arguments);
  return run.succeeded ? run.peak_kib : -1;
}

// The median wall-clock time of `runs` runs of a program and the largest
// peak memory among them.
Run MedianRun(int runs, const std::vector<std::string>& arguments) {
  Run result;
  bool failed = false;
  result.ms = MedianMs(runs, [&] {
    const long peak_kib = PeakKiBOfProgram(arguments);
    failed = failed || peak_kib < 0;
    result.peak_kib = std::max(result.peak_kib, peak_kib);
  });
  return failed ? Run{} : result;
}

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct Photo {
  const char* name;
  int width;
  int height;
  bool progressive;
};

void Report(const char* label, const Run& run, double djpeg_ms,
            const char* goal) {
  if (run.peak_kib < 0) {
    std::printf("  %-34s      not run\n", label);
    return;
  }
  std::printf("  %-34s %8.1f ms %5.2f x djpeg %7.1f MiB  %s\n", label, run.ms,
              run.ms / djpeg_ms, run.peak_kib / 1024.0, goal);
}

void Measure(const char* self, const Photo& photo, int runs, bool with_vips) {
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("pelorine-bench-" + std::string(photo.name) + ".jpg"))
          .string();
  if (!pelorine::WritePhotoLikeJpeg(path, photo.width, photo.height,
                                    photo.progressive)) {
    std::printf("%s: cannot write %s\n", photo.name, path.c_str());
    return;
  }
  std::printf("%s: %d x %d, %s, %.1f MiB\n", photo.name, photo.width,
              photo.height, photo.progressive ? "progressive" : "baseline",
              std::filesystem::file_size(path) / (1024.0 * 1024));

  const Run djpeg = MedianRun(runs, {"djpeg", "-outfile", "/dev/null", path});
  const Run djpeg_eighth = MedianRun(
      runs, {"djpeg", "-scale", "1/8", "-outfile", "/dev/null", path});
  const std::string thumbnail =
      (std::filesystem::temp_directory_path() / "pelorine-bench-thumbnail.v")
          .string();
  const Run vips = with_vips
                       ? MedianRun(runs, {"vips", "thumbnail", path, thumbnail,
                                          "410", "--height", "202"})
                       : Run{};
  std::filesystem::remove(thumbnail);

  // Ours in this process, and each way once more alone in a child for its
  // peak memory.
  Run ways[3];
  for (const Way way : {Way::kOwnSize, Way::kFit, Way::kOwnSizeThenFit}) {
    Run& run = ways[static_cast<int>(way)];
    run.ms = MedianMs(runs, [&] {
      SourcePicture picture;
      FirstPaints(picture, path, way);
    });
    run.peak_kib = PeakKiBOfProgram(
        {self, "--child", std::to_string(static_cast<int>(way)), path});
  }
  const double own_ms = ways[0].ms;
  const bool baseline = !photo.progressive;
  Report("djpeg full", djpeg, djpeg.ms, "");
  Report("djpeg -scale 1/8", djpeg_eighth, djpeg.ms, "");
  Report("vips thumbnail 410 x 202", vips, djpeg.ms, "");
  Report("(a) read + first paint, own size", ways[0], djpeg.ms,
         baseline ? "goal <= 0.15 x" : "");
  Report("(b) read + first paint, fit", ways[1], djpeg.ms,
         baseline ? "goal <= 0.6 x and below vips" : "goal <= 1.0 x");
  Report("(c) (a), then switch to fit", ways[2], djpeg.ms, "");
  std::printf("  %-34s %8.1f ms %5.2f x djpeg\n", "    the switch alone",
              ways[2].ms - own_ms, (ways[2].ms - own_ms) / djpeg.ms);
  std::filesystem::remove(path);
}

// Repaints and mode switches once both modes are drawn: neither decodes nor
// resamples.
void MeasureRepaints(int runs) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "pelorine-bench-repaint.jpg")
          .string();
  if (!pelorine::WritePhotoLikeJpeg(path, 6000, 4000)) return;
  SourcePicture picture;
  FirstPaints(picture, path, Way::kOwnSizeThenFit);
  const double repaint_ms =
      MedianMs(runs, [&] { picture.Rendering(kSettings); });
  const double switch_ms = MedianMs(runs, [&] {
    picture.SetDisplayMode(DisplayMode::kOwnSize);
    picture.Rendering(kSettings);
    picture.SetDisplayMode(DisplayMode::kScaledToFit);
    picture.Rendering(kSettings);
  });
  std::printf("repaint:                      %8.3f ms (goal <= 2)\n",
              repaint_ms);
  std::printf("switch to own size and back:  %8.3f ms (goal <= 2)\n",
              switch_ms);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    SourcePicture picture;
    FirstPaints(picture, argv[3], static_cast<Way>(std::atoi(argv[2])));
    return picture.has_bytes() ? 0 : 1;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (!HasProgram("djpeg")) {
    std::printf("djpeg is missing: scripts/install-deps.sh test\n");
    return 1;
  }
  const bool with_vips = HasProgram("vips");
  if (!with_vips) {
    std::printf("vips is missing (scripts/install-deps.sh bench): not run\n");
  }
  std::printf("median of %d runs; peak memory is the largest resident size\n",
              runs);
  const Photo photos[] = {
      {"24mpx-baseline", 6000, 4000, false},
      {"24mpx-progressive", 6000, 4000, true},
      {"100mpx-baseline", 12500, 8000, false},
  };
  for (const Photo& photo : photos) Measure(argv[0], photo, runs, with_vips);
  MeasureRepaints(runs);
  return 0;
}
