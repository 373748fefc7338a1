/*
 * Wraps CLI11's help to the terminal width. HelpWidth asks the terminal on standard output for its
 * columns. WrappingFormatter passes the text CLI11 builds through WrapText, an option's
 * description within the room right of its column.
 */
#include "help_formatter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace pelorine {
namespace {

constexpr size_t kNarrowestDescription = 20;

}  // namespace

size_t HelpWidth() {
  winsize size{};
  if (isatty(STDOUT_FILENO) == 1 &&
      ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

std::string WrapText(std::string_view text, size_t width) {
  std::string wrapped;
  size_t line_length = 0;
  while (!text.empty()) {
    if (text.front() == '\n') {
      wrapped += '\n';
      line_length = 0;
      text.remove_prefix(1);
      continue;
    }
    // A word runs to the next space or newline; a word longer than the width is never split and
    // gets a line of its own.
    const size_t end = std::min(text.find_first_of(" \n"), text.size());
    const std::string_view word = text.substr(0, end);
    // Width 10, a line holding "abcdef" (6) and the word "ghij" (4): 6 + 1 + 4 = 11 > 10, so
    // "ghij" starts a new line.
    if (line_length > 0 && line_length + 1 + word.size() > width) {
      wrapped += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped += word;
    line_length += word.size();
    text.remove_prefix(end);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return wrapped;
}

WrappingFormatter::WrappingFormatter(size_t width) : width_(width) {}

std::string WrappingFormatter::make_option_desc(
    const CLI::Option* option) const {
  // CLI11 indents each line of a description to its column.
  const size_t column = get_column_width();
  // Never narrower than 20: a width of 30 with a column of 25 gives 20, not 5.
  const size_t room = width_ > column + kNarrowestDescription
                          ? width_ - column
                          : kNarrowestDescription;
  return WrapText(CLI::Formatter::make_option_desc(option), room);
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
  return WrapText(CLI::Formatter::make_description(app), width_);
}

std::string WrappingFormatter::make_footer(const CLI::App* app) const {
  return WrapText(CLI::Formatter::make_footer(app), width_);
}

}  // namespace pelorine
