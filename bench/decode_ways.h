#pragma once

// What the decoder benchmarks share: a picture file decoded whole and the
// way the window decodes it for its first paint in each display mode, timed
// here and measured for peak memory in a child process of its own, beside
// the library's own command-line decoder on the same file.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
inline bool DecodeTheWay(RowDecoder decode_rows, const std::string& path,
                         DecodeWay way) {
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

// The benchmark program's own entry when it runs as the child that measures
// one way's memory: "PROGRAM --child WAY PATH". -1 when it is not the child.
inline int DecodeWayChild(int argc, char** argv, RowDecoder decode_rows) {
  if (argc != 4 || std::string(argv[1]) != "--child") return -1;
  return DecodeTheWay(decode_rows, argv[3],
                      static_cast<DecodeWay>(std::atoi(argv[2])))
             ? 0
             : 1;
}

struct WayRun {
  double ms = 0;
  long peak_kib = -1;  // -1 when it failed
};

inline void ReportWay(const char* label, const WayRun& run,
                      const WayRun& reference, const char* reference_name,
                      const char* goal) {
  if (run.peak_kib < 0) {
    std::printf("  %-34s      failed\n", label);
    return;
  }
  std::printf("  %-34s %8.1f ms %5.2f x %s %7.1f MiB  %s\n", label, run.ms,
              run.ms / reference.ms, reference_name, run.peak_kib / 1024.0,
              goal);
}

// Times the library's command (its median and the peak of its runs; shown
// as `library_label`, its ratios as "x library_name") and the three ways of
// decoding `path`, and prints them beside each other.
inline void MeasureDecodeWays(const char* self, RowDecoder decode_rows,
                              const std::string& path, int runs,
                              const std::vector<std::string>& library_command,
                              const char* library_label,
                              const char* library_name,
                              const char* own_size_goal) {
  WayRun library{0, 0};
  bool library_failed = false;
  library.ms = MedianMs(runs, [&] {
    const ChildRun run = RunChild(library_command);
    library_failed = library_failed || !run.succeeded;
    library.peak_kib = std::max(library.peak_kib, run.peak_kib);
  });
  if (library_failed) library.peak_kib = -1;

  WayRun ways[3];
  for (const DecodeWay way :
       {DecodeWay::kFull, DecodeWay::kOwnSize, DecodeWay::kFit}) {
    WayRun& run = ways[static_cast<int>(way)];
    bool failed = false;
    run.ms = MedianMs(runs, [&] {
      failed = failed || !DecodeTheWay(decode_rows, path, way);
    });
    const ChildRun child = RunChild(
        {self, "--child", std::to_string(static_cast<int>(way)), path});
    run.peak_kib = failed || !child.succeeded ? -1 : child.peak_kib;
  }
  ReportWay(library_label, library, library, library_name, "");
  ReportWay("full decode", ways[0], library, library_name, "goal <= 1.1 x");
  ReportWay("read + first paint, own size", ways[1], library, library_name,
            own_size_goal);
  ReportWay("read + first paint, fit", ways[2], library, library_name,
            "goal: peak <= picture + 32 MiB");
  std::printf("  %-34s %8.2f x full decode\n", "    own size",
              ways[1].ms / ways[0].ms);
}

}  // namespace pelorine
