#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "errors/result.h"

namespace pelorine {

// What a file's name may be made of.
struct FileNameFields {
  std::string_view stem;  // the picture's file name without its extension
  int number = 1;         // 1-based, in reading order
  int row = 1;            // 1-based
  int column = 1;         // 1-based
  std::string_view extension;
};

// A file name written with fields in braces: {stem}, {n}, {row}, {col} and
// {ext}; a number field may be padded with zeros to a width, as in {n:03}.
// The name may hold folders, which stay below the output folder.
class NameTemplate {
 public:
  // "{n}.{ext}", the default.
  NameTemplate();
  // The template, or why it cannot be one ("unknown field {size}").
  static Result<NameTemplate, std::string> Parse(std::string_view text);

  std::string Render(const FileNameFields& fields) const;

 private:
  struct Part {
    enum class Kind { kText, kStem, kNumber, kRow, kColumn, kExtension };
    Kind kind;
    std::string text;  // kText
    int width = 0;     // zero padding of number fields
  };
  explicit NameTemplate(std::vector<Part> parts);

  std::vector<Part> parts_;
};

}  // namespace pelorine
