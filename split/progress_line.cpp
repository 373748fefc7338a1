#include "progress_line.h"

#include <sys/ioctl.h>

#include <cmath>

namespace pelorine {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string MinutesAndSeconds(double seconds) {
  const long whole = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// "12/100 pictures, 8.3 per second, 0:11 left".
std::string ProgressText(size_t done, size_t total, double seconds) {
  std::string text =
      std::to_string(done) + "/" + std::to_string(total) + " pictures";
  if (done == 0 || seconds <= 0) return text;
  const double rate = static_cast<double>(done) / seconds;
  char figures[64];
  std::snprintf(figures, sizeof figures, ", %.1f per second, ", rate);
  return text + figures +
         MinutesAndSeconds(static_cast<double>(total - done) / rate) + " left";
}

// How many characters fit on a line of the terminal, or none when it does
// not say. Asked at every redraw: the window may have been resized.
size_t TerminalColumns(FILE* terminal) {
  winsize size{};
  if (ioctl(fileno(terminal), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

ProgressLine::ProgressLine(FILE* terminal, size_t total, bool shown)
    : terminal_(terminal),
      total_(total),
      shown_(shown),
      start_(std::chrono::steady_clock::now()),
      last_draw_(start_) {
  Draw();
}

void ProgressLine::PictureDone() {
  ++done_;
  if (std::chrono::steady_clock::now() - last_draw_ >= kRedrawInterval) {
    Draw();
  }
}

void ProgressLine::PrintAbove(const std::string& line) {
  Wipe();
  std::fprintf(terminal_, "%s\n", line.c_str());
  Draw();
}

void ProgressLine::Finish() {
  Wipe();
  shown_ = false;
}

void ProgressLine::Draw() {
  if (!shown_) return;
  last_draw_ = std::chrono::steady_clock::now();
  const std::chrono::duration<double> elapsed = last_draw_ - start_;
  std::string text = ProgressText(done_, total_, elapsed.count());
  // A line that filled the last column would wrap, and every redraw would
  // then leave a line behind.
  const size_t columns = TerminalColumns(terminal_);
  if (columns > 0 && text.size() >= columns) text.resize(columns - 1);
  // Spaces cover what is left of a longer earlier line.
  const size_t padding =
      drawn_length_ > text.size() ? drawn_length_ - text.size() : 0;
  std::fprintf(terminal_, "\r%s%*s", text.c_str(), static_cast<int>(padding),
               "");
  std::fflush(terminal_);
  drawn_length_ = text.size();
}

void ProgressLine::Wipe() {
  if (!shown_ || drawn_length_ == 0) return;
  std::fprintf(terminal_, "\r%*s\r", static_cast<int>(drawn_length_), "");
  std::fflush(terminal_);
  drawn_length_ = 0;
}

}  // namespace pelorine
