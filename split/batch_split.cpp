#include "batch_split.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "error_line.h"
#include "progress_line.h"

namespace pelorine {
namespace {

PictureSplit Split(const PlannedPicture& picture, const std::string& output,
                   const BatchInputs& inputs, const SplitSettings& settings,
                   MemoryBudget& budget) {
  try {
    return SplitPicture(picture, output, inputs, settings, budget);
  } catch (const std::bad_alloc&) {
    return {{"out of memory"}};
  }
}

}  // namespace

size_t SplitPictures(const OutputPlan& plan, const SplitSettings& settings,
                     unsigned jobs, uint64_t memory, bool progress) {
  const std::vector<PlannedPicture>& pictures = plan.pictures;
  // Known before any tile is written, so none can replace one.
  const BatchInputs inputs(pictures);
  std::atomic<size_t> next{0};
  std::mutex reporting;
  ProgressLine line(stderr, pictures.size(), progress);
  size_t failed = 0;
  MemoryBudget budget(memory);
  // Each worker holds one picture at a time: its file's bytes, the decoder's
  // rows and the renderings of the client area, within its reservation.
  auto work = [&] {
    for (size_t i = next++; i < pictures.size(); i = next++) {
      const PictureSplit split =
          Split(pictures[i], plan.folder, inputs, settings, budget);
      const std::lock_guard lock(reporting);
      // Tiles of a damaged picture are written all the same, with a word.
      if (!split.damage.empty()) {
        line.PrintAbove(
            ErrorLine(pictures[i].path, "warning: " + split.damage));
      }
      for (const std::string& problem : split.problems) {
        line.PrintAbove(ErrorLine(pictures[i].path, problem));
      }
      if (!split.problems.empty()) ++failed;
      line.PictureDone();
    }
  };
  const size_t workers =
      std::clamp<size_t>(jobs, 1, std::max<size_t>(pictures.size(), 1));
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i) {
    // Fewer threads than asked for still get through the pictures.
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
  line.Finish();
  return failed;
}

}  // namespace pelorine
