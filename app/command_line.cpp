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
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  Describe(parser);
  if (!parser.parse(arguments)) {
    return {CommandLine::Request::kUsageError, parser.errorText()};
  }
  if (parser.isSet(kHelp)) return {CommandLine::Request::kHelp, {}};
  if (parser.isSet(kVersion)) return {CommandLine::Request::kVersion, {}};
  if (!parser.positionalArguments().isEmpty()) {
    return {CommandLine::Request::kUsageError,
            QStringLiteral("Unexpected argument '%1'.")
                .arg(parser.positionalArguments().first())};
  }
  return {};
}

QString CommandLineHelp() {
  QCommandLineParser parser;
  Describe(parser);
  QString help = parser.helpText();
  if (!help.endsWith(QLatin1Char('\n'))) help += QLatin1Char('\n');
  return help;
}

QString CommandLineUsage() {
  return QStringLiteral("Usage: %1 [-h] [-V]")
      .arg(QCoreApplication::applicationName());
}

}  // namespace pelorine
