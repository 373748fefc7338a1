/*
 * Expands the command line's names, and the names read from an optional list, into the pictures to
 * split, keeping their order. A folder is expanded into its picture files, matched by extension
 * and sorted. When recursive, its subfolders follow, each one recording the path from the argument
 * down to it so the output can mirror it. The first folder or list that cannot be read stops
 * everything with a message.
 */
#include "picture_inputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "codecs/picture_formats.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

// ".PNG" becomes "png" before it is compared with every format's extensions. A name without a dot
// has no extension and is not a picture.
bool HasPictureExtension(const fs::path& path) {
  std::string extension = Lower(path.extension().string());
  if (extension.empty()) return false;
  extension.erase(0, 1);
  for (const PictureFormat& format : PictureFormats()) {
    if (std::find(format.extensions.begin(), format.extensions.end(),
                  extension) != format.extensions.end()) {
      return true;
    }
  }
  return false;
}

// Hidden folders are skipped as well as hidden files, so nothing below them is searched.
bool IsHidden(const fs::path& path) {
  return path.filename().string().starts_with('.');
}

// The pictures directly in `folder`, then, when recursive, those of its
// subfolders, each in name order.
std::string AddFolder(const fs::path& folder, const std::string& subfolder,
                      bool recursive, std::vector<PictureInput>& pictures) {
  std::error_code error;
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  // Iterating with an error code means a folder that cannot be opened, or a failed step, ends the
  // loop with `error` set instead of throwing.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path& path = entry->path();
    if (IsHidden(path)) continue;
    // An entry whose kind cannot be read is taken as a file and judged by its extension.
    std::error_code kind_error;
    if (entry->is_directory(kind_error)) {
      folders.push_back(path);
    } else if (HasPictureExtension(path)) {
      files.push_back(path);
    }
  }
  if (error) return folder.string() + ": cannot be read: " + error.message();
  // The directory gives its entries in no set order; sorting keeps the batch's order and numbering
  // the same from run to run.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& file : files) {
    pictures.push_back({file.string(), subfolder});
  }
  if (!recursive) return {};
  for (const fs::path& below : folders) {
    // The relative folder grows at each level: "2024/", then "2024/june/".
    if (std::string problem = AddFolder(
            below, subfolder + below.filename().string() + "/", true, pictures);
        !problem.empty()) {
      return problem;
    }
  }
  return {};
}

std::string AddArgument(const std::string& argument, bool recursive,
                        std::vector<PictureInput>& pictures) {
  std::error_code error;
  // With an error code, a path that does not exist is simply not a folder, so it falls through and
  // is later refused when it is read.
  if (fs::is_directory(argument, error)) {
    return AddFolder(argument, "", recursive, pictures);
  }
  // Anything else is tried as a picture, which says what is wrong with it.
  pictures.push_back({argument, ""});
  return {};
}

}  // namespace

Result<std::vector<PictureInput>, std::string> ListPictures(
    const std::vector<std::string>& arguments, const InputOptions& options) {
  std::vector<PictureInput> pictures;
  // Names from the list come after those given as arguments.
  std::vector<std::string> names = arguments;
  if (!options.files_from.empty()) {
    std::ifstream file;
    if (options.files_from != "-") {
      file.open(options.files_from, std::ios::binary);
      if (!file) {
        return options.files_from +
               ": cannot be read: " + std::generic_category().message(errno);
      }
    }
    std::istream& list = options.files_from == "-" ? std::cin : file;
    // NUL separation lets a name hold a newline.
    const char separator = options.null_separated ? '\0' : '\n';
    for (std::string name; std::getline(list, name, separator);) {
      // Blank lines, or two separators in a row, name nothing and are skipped.
      if (!name.empty()) names.push_back(name);
    }
  }
  for (const std::string& name : names) {
    // The first folder that cannot be read ends the listing; no partial list is returned.
    if (std::string problem = AddArgument(name, options.recursive, pictures);
        !problem.empty()) {
      return problem;
    }
  }
  return pictures;
}

}  // namespace pelorine
