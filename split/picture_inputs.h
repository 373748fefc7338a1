#pragma once

#include <string>
#include <vector>

#include "errors/result.h"

namespace pelorine {

// A picture to split and, for one found in a folder below a folder argument,
// the folders between, which the output mirrors ("2024/june/").
struct PictureInput {
  std::string path;
  std::string subfolder;
};

struct InputOptions {
  // Folders are searched through their subfolders too.
  bool recursive = false;
  // A file of picture names, one a line ("-": standard input); empty for
  // none.
  std::string files_from;
  // The names in it are separated by NUL bytes instead.
  bool null_separated = false;
};

// The pictures the arguments and the list name, in order: a file as given;
// a folder as the picture files in it (by the extensions of the picture
// formats, in any case, hidden files skipped), in name order, with those of
// its subfolders after them when recursive. Says why when a list or a
// folder cannot be read.
Result<std::vector<PictureInput>, std::string> ListPictures(
    const std::vector<std::string>& arguments, const InputOptions& options);

}  // namespace pelorine
