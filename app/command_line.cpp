/*
 * Builds one QCommandLineParser description and uses it both to read the arguments into a
 * CommandLine request and to print the help, so both see the same options. Parsing checks parse
 * errors first, then help, then version, then the number of pictures.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace pelorine {
namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Show this help and exit."));
const QCommandLineOption kVersion({QStringLiteral("V"),
                                   QStringLiteral("version")},
                                  QStringLiteral("Show the version and exit."));

void Describe(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Cut a picture into eight tiles and save them."));
  parser.addOption(kHelp);
  parser.addOption(kVersion);
  parser.addPositionalArgument(
      QStringLiteral("PICTURE"),
      QStringLiteral(
          "A picture to show, as if chosen in the open-file dialog."),
      QStringLiteral("[PICTURE]"));
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  Describe(parser);
  // A parse failure, such as an unknown option, gives kUsageError with Qt's own error text and no
  // picture.
  if (!parser.parse(arguments)) {
    return {CommandLine::Request::kUsageError, {}, parser.errorText()};
  }
  // Help is checked before version, so "-h -V" prints the help.
  if (parser.isSet(kHelp)) return {CommandLine::Request::kHelp};
  if (parser.isSet(kVersion)) return {CommandLine::Request::kVersion};
  const QStringList pictures = parser.positionalArguments();
  // Two pictures, e.g. "a.png b.png", give a usage error naming the second, "b.png".
  if (pictures.size() > 1) {
    return {CommandLine::Request::kUsageError,
            {},
            QStringLiteral("Unexpected argument '%1'; one picture at most.")
                .arg(pictures[1])};
  }
  return {CommandLine::Request::kShowWindow,
          pictures.isEmpty() ? QString() : pictures.first()};
}

QString CommandLineHelp() {
  QCommandLineParser parser;
  Describe(parser);
  QString help = parser.helpText();
  // Ensures a final newline so the shell prompt starts on its own line.
  if (!help.endsWith(QLatin1Char('\n'))) help += QLatin1Char('\n');
  return help;
}

// The usage line is written out here rather than taken from the parser.
QString CommandLineUsage() {
  return QStringLiteral("Usage: %1 [-h] [-V] [PICTURE]")
      .arg(QCoreApplication::applicationName());
}

}  // namespace pelorine
