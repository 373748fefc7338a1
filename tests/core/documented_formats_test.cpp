// Every place that tells people which pictures Pelorine reads says what the
// format table holds, so a new kind cannot go undocumented.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "codecs/picture_formats.h"

namespace pelorine {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(PELORINE_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line breaks and indentation are the documents' own business.
std::string WithSingleSpaces(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

std::set<std::string> TableMimeTypes() {
  std::set<std::string> types;
  for (const PictureFormat& format : PictureFormats()) {
    types.insert(format.mime_types.begin(), format.mime_types.end());
  }
  return types;
}

std::set<std::string> Matches(const std::string& text,
                              const std::string& pattern) {
  std::set<std::string> found;
  const std::regex expression(pattern);
  for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
       match != std::sregex_iterator(); ++match) {
    found.insert((*match)[1].str());
  }
  return found;
}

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
  for (const std::string& line : Matches(desktop, R"(\nMimeType=([^\n]*))")) {
    std::istringstream types(line);
    for (std::string type; std::getline(types, type, ';');) {
      if (!type.empty()) desktop_types.insert(type);
    }
  }
  EXPECT_EQ(desktop_types, TableMimeTypes());
  EXPECT_EQ(
      Matches(SourceFile("assets/io.github.pelorine.Pelorine.metainfo.xml"),
              R"(<mediatype>([^<]*)</mediatype>)"),
      TableMimeTypes());
}

}  // namespace
}  // namespace pelorine
