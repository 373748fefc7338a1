#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelorine {

// The width help is wrapped to: the terminal's on standard output, 80
// columns when it is not a terminal.
size_t HelpWidth();

// The text with its lines broken between words to at most `width`
// characters where the words allow; line breaks already there stay.
std::string WrapText(std::string_view text, size_t width);

// CLI11's help with the descriptions wrapped to a width: the options' in
// their column, the program's and the footer across the whole width.
class WrappingFormatter : public CLI::Formatter {
 public:
  explicit WrappingFormatter(size_t width);

  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  size_t width_;
};

}  // namespace pelorine
