// Every place that tells people which pictures Pelorine reads says what the
// format table holds, so a new kind cannot go undocumented.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "codecs/picture_formats.h"

namespace pelorine {
namespace {

// Reads the whole file under PELORINE_SOURCE_DIR into a string. A missing file gives empty text,
// so the checks below fail with the path in the trace.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(PELORINE_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line breaks and indentation are the documents' own business.
std::string WithSingleSpaces(const std::string& text) {
  // Turns every run of whitespace into one space, so "reads\n   PNG" becomes "reads PNG". Leading
  // or trailing whitespace stays as a single space.
  std::string single;
  for (const char c : text) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!space) {
      single += c;
    } else if (single.empty() || single.back() != ' ') {
      single += ' ';
    }
  }
  return single;
}

// The union of the MIME types of all formats. As a set, it drops duplicates shared by two formats
// and ignores order when compared.
std::set<std::string> TableMimeTypes() {
  std::set<std::string> types;
  for (const PictureFormat& format : PictureFormats()) {
    types.insert(format.mime_types.begin(), format.mime_types.end());
  }
  return types;
}

// Every text that stands between `before` and the next `after`.
std::set<std::string> Between(const std::string& text,
                              const std::string& before,
                              const std::string& after) {
  std::set<std::string> found;
  // Each search starts just past the previous `before`. For "<m>a</m><m>b</m>" with "<m>" and
  // "</m>", this gives {"a", "b"}. A `before` that has no `after` behind it ends the scan.
  for (size_t at = text.find(before); at != std::string::npos;
       at = text.find(before, at)) {
    at += before.size();
    const size_t end = text.find(after, at);
    if (end == std::string::npos) break;
    found.insert(text.substr(at, end - at));
  }
  return found;
}

// Each document must hold "reads " followed by the format table's list word for word, once
// whitespace is collapsed.
TEST(DocumentedFormatsTest, EveryDocumentListsTheKindsOfTheTable) {
  const std::string list = PictureFormatList();
  for (const char* path :
       {"README.md", "man/pelorine.1.scd", "man/pelorine-split.1.scd",
        "assets/io.github.pelorine.Pelorine.metainfo.xml"}) {
    SCOPED_TRACE(path);
    EXPECT_NE(WithSingleSpaces(SourceFile(path)).find("reads " + list),
              std::string::npos)
        << "expected \"reads " << list << "\"";
  }
}

TEST(DocumentedFormatsTest, DesktopEntryAndMetainfoOfferTheTablesTypes) {
  const std::string desktop =
      SourceFile("assets/io.github.pelorine.Pelorine.desktop");
  std::set<std::string> desktop_types;
  // The leading line break matches the key only at the start of a line. A MimeType line on the
  // file's very first line would not be found.
  for (const std::string& line : Between(desktop, "\nMimeType=", "\n")) {
    std::istringstream types(line);
    // Splitting "image/png;image/gif;" gives an empty last piece, which is skipped, leaving two
    // types.
    for (std::string type; std::getline(types, type, ';');) {
      if (!type.empty()) desktop_types.insert(type);
    }
  }
  // The desktop entry and the metainfo must each offer exactly the table's types, no more and no
  // fewer, in any order.
  EXPECT_EQ(desktop_types, TableMimeTypes());
  EXPECT_EQ(
      Between(SourceFile("assets/io.github.pelorine.Pelorine.metainfo.xml"),
              "<mediatype>", "</mediatype>"),
      TableMimeTypes());
}

}  // namespace
}  // namespace pelorine
