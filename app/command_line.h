#pragma once

#include <QString>
#include <QStringList>

namespace pelorine {

// What the program was asked to do on its command line.
struct CommandLine {
  enum class Request { kShowWindow, kHelp, kVersion, kUsageError };
  Request request = Request::kShowWindow;
  QString picture{};  // the file to show in the window; may be empty
  QString error{};    // what was wrong, for kUsageError
};

// Reads the arguments (the program's name first). Needs a QCoreApplication,
// but no display.
CommandLine ParseCommandLine(const QStringList& arguments);

// The full help, for --help.
QString CommandLineHelp();

// One line that shows how to call the program, for a usage error.
QString CommandLineUsage();

}  // namespace pelorine
