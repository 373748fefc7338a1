#pragma once

#include <string>

namespace pelorine {

// Temporary files that become their targets by a rename in the same folder,
// each tracked from its creation to its rename or removal, so that a process
// ending on a signal leaves none behind. Every call goes through a
// descriptor of the folder, so a folder renamed meanwhile keeps no orphan.

// Creates a new, empty temporary file beside `target` in `folder` (".NAME."
// and six random characters) and opens it for writing; gives its descriptor
// and its name in `temporary`, or -1 with errno set.
int CreateTemporaryFile(int folder, const std::string& target,
                        std::string& temporary);

// Renames the temporary file over `target`; gives 0 or the error number, and
// on failure removes the temporary file.
int RenameTemporaryFile(int folder, const std::string& temporary,
                        const std::string& target);

// Removes a temporary file that will not become its target.
void RemoveTemporaryFile(int folder, const std::string& temporary);

// Removes every temporary file in flight and holds back every later
// creation, rename and removal for good: for a process about to end.
void AbandonTemporaryFiles();

}  // namespace pelorine
