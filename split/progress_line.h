#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace pelorine {

// One line on a terminal that tells how far a batch has got, kept within the
// terminal's width and redrawn in place
// and wiped at the end, so that error lines printed meanwhile stay readable
// and nothing of it is left in the scrollback. Not thread-safe: the caller
// serialises.
class ProgressLine {
 public:
  // Draws nothing unless `shown`.
  ProgressLine(FILE* terminal, size_t total, bool shown);

  // Counts one picture as done and redraws, at most ten times a second.
  void PictureDone();
  // Prints a line above the progress line.
  void PrintAbove(const std::string& line);
  // Wipes the progress line.
  void Finish();

 private:
  void Draw();
  void Wipe();

  FILE* terminal_;
  size_t total_;
  bool shown_;
  size_t done_ = 0;
  size_t drawn_length_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;
};

}  // namespace pelorine
