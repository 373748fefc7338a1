#pragma once

// What the decoder benchmarks measure of a row decoder on a file: the full
// decode, and the way from the file to the first paint in each display mode,
// each timed here and its peak memory measured in a child process of its own
// (the benchmark run as `SELF --peak-of SELF --child WAY PATH`).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_timing.h"
#include "child_process.h"
#include "codecs/picture_row_sink.h"
#include "io/read_whole_file.h"
#include "render/source_picture.h"

namespace pelorine {

// Takes the rows and keeps none of them: what the full decode costs alone.
class DiscardingSink : public PictureRowSink {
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

enum class DecodeWay { kFull, kOwnSize, kFit };

// Reads the file and decodes it as the way asks: the whole picture, or what
// the source canvas decodes for its first paint in a mode; false when it
// fails.
inline bool DecodeTheWay(const std::string& path, DecodeWay way,
                         RowDecoder decode_rows) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return false;
  if (way == DecodeWay::kFull) {
    DiscardingSink sink;
    return decode_rows(*bytes, {}, sink) && sink.complete();
  }
  bool decoded = false;
  SourcePicture picture([&](Bytes file, PictureRowSink& sink) {
    DecodeStatus status = decode_rows(file, {}, sink);
    decoded = status.ok();
    return status;
  });
  picture.SetDisplayMode(way == DecodeWay::kFit ? DisplayMode::kScaledToFit
                                                : DisplayMode::kOwnSize);
  picture.SetBytes(std::move(*bytes));
  picture.Rendering({410, 202, {240, 240, 240}, Resampling::kAreaAverage});
  return decoded;
}

// The child's side: true when the arguments asked for it, and then `status`
// is what the child exits with. `--child WAY PATH` decodes the way;
// `--peak-of COMMAND...` runs the command and prints its peak memory.
inline bool RunAsChild(int argc, char** argv, RowDecoder decode_rows,
                       int& status) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    status = DecodeTheWay(argv[3], static_cast<DecodeWay>(std::atoi(argv[2])),
                          decode_rows)
                 ? 0
                 : 1;
    return true;
  }
  if (argc > 2 && std::string(argv[1]) == "--peak-of") {
    // The command's own output must not pass for the figure.
    const int report = dup(STDOUT_FILENO);
    const int discard = open("/dev/null", O_WRONLY);
    if (report < 0 || discard < 0 || dup2(discard, STDOUT_FILENO) < 0) {
      status = 1;
      return true;
    }
    const ChildRun run = RunChild({argv + 2, argv + argc});
    dprintf(report, "%ld\n", run.peak_kib);
    status = run.succeeded ? 0 : 1;
    return true;
  }
  return false;
}

// The peak memory of the command, run by this benchmark started afresh; -1
// when it fails. A forked child's peak counts what its parent held when it
// forked, and this process holds the pictures it decoded.
inline long PeakKibOf(const char* self,
                      const std::vector<std::string>& command) {
  std::string line = std::string("'") + self + "' --peak-of";
  for (const std::string& argument : command) line += " '" + argument + "'";
  FILE* child = popen(line.c_str(), "r");
  if (child == nullptr) return -1;
  long peak_kib = -1;
  if (std::fscanf(child, "%ld", &peak_kib) != 1) peak_kib = -1;
  return pclose(child) == 0 ? peak_kib : -1;
}

// The line that introduces a benchmark's file: its size on disk beside
// what the decoded picture holds.
inline void PrintPictureFile(const char* name, int width, int height,
                             const std::string& path) {
  std::printf("%s: %d x %d, %.1f MiB; the picture holds %.1f MiB as RGB\n",
              name, width, height,
              std::filesystem::file_size(path) / (1024.0 * 1024),
              3.0 * width * height / (1024.0 * 1024));
}

struct WayRun {
  double ms = 0;
  long peak_kib = -1;  // -1 when it failed
};

// The median time of `runs` runs of the command, and its peak memory.
inline WayRun MeasureCommand(const char* self,
                             const std::vector<std::string>& command,
                             int runs) {
  WayRun measured;
  bool failed = false;
  measured.ms =
      MedianMs(runs, [&] { failed = failed || !RunChild(command).succeeded; });
  measured.peak_kib = failed ? -1 : PeakKibOf(self, command);
  return measured;
}

// The time of each way over `runs` runs and its peak memory in a child.
inline void MeasureWays(const char* self, const std::string& path, int runs,
                        RowDecoder decode_rows, WayRun (&ways)[3]) {
  for (const DecodeWay way :
       {DecodeWay::kFull, DecodeWay::kOwnSize, DecodeWay::kFit}) {
    WayRun& run = ways[static_cast<int>(way)];
    bool failed = false;
    run.ms = MedianMs(runs, [&] {
      failed = failed || !DecodeTheWay(path, way, decode_rows);
    });
    run.peak_kib =
        failed ? -1
               : PeakKibOf(self, {self, "--child",
                                  std::to_string(static_cast<int>(way)), path});
  }
}

// One line: the time beside the reference's, the peak memory and the goal.
inline void ReportWay(const char* label, const WayRun& run, double reference_ms,
                      const char* reference, const char* goal) {
  if (run.peak_kib < 0) {
    std::printf("  %-30s      failed\n", label);
    return;
  }
  std::printf("  %-30s %8.1f ms %5.2f x %s %7.1f MiB  %s\n", label, run.ms,
              run.ms / reference_ms, reference, run.peak_kib / 1024.0, goal);
}

// The lines of the three ways with their goals; own size's goal is for a
// file whose tiles let the shown part be decoded alone.
inline void ReportWays(const WayRun (&ways)[3], double reference_ms,
                       const char* reference, bool tiled) {
  ReportWay("full decode", ways[0], reference_ms, reference, "goal <= 1.1 x");
  ReportWay("read + first paint, own size", ways[1], reference_ms, reference,
            tiled ? "goal <= 0.3 x full decode" : "");
  ReportWay("read + first paint, fit", ways[2], reference_ms, reference,
            "goal: peak <= picture + 32 MiB");
  std::printf("  %-30s %8.2f x full decode\n", "    own size",
              ways[1].ms / ways[0].ms);
}

}  // namespace pelorine
