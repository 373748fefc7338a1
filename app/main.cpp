#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "display_check.h"
#include "exit_hook.h"
#include "main_window.h"
#include "picture_argument_check.h"
#include "qt_translations.h"
#include "qt_user_dialogs.h"
#include "tiles/save_location.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

// Answers the command line without a display and gives the exit status, or
// nothing when the window is wanted. QCommandLineParser needs an application
// object, and QApplication needs a display, so a plain one serves and is gone
// before the window's.
std::optional<int> AnswerCommandLine(int argc, char** argv, QString& picture,
                                     QString& picture_as_given) {
  QCoreApplication application(argc, argv);
  const pelorine::CommandLine command_line =
      pelorine::ParseCommandLine(QCoreApplication::arguments());
  switch (command_line.request) {
    case pelorine::CommandLine::Request::kShowWindow:
      // The program moves to its own folder before the window opens.
      if (!command_line.picture.isEmpty()) {
        picture = QFileInfo(command_line.picture).absoluteFilePath();
        picture_as_given = command_line.picture;
      }
      return std::nullopt;
    case pelorine::CommandLine::Request::kHelp:
      Print(stdout, pelorine::CommandLineHelp());
      return 0;
    case pelorine::CommandLine::Request::kVersion:
      Print(stdout, QStringLiteral("%1 %2\n").arg(
                        QCoreApplication::applicationName(),
                        QCoreApplication::applicationVersion()));
      return 0;
    case pelorine::CommandLine::Request::kUsageError:
      Print(stderr, QStringLiteral("%1: %2\n%3\n")
                        .arg(QCoreApplication::applicationName(),
                             command_line.error, pelorine::CommandLineUsage()));
      return 2;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("pelorine"));
  QCoreApplication::setApplicationVersion(QStringLiteral(PELORINE_VERSION));
  // Desktops match the window to its entry, and so to its name and icon.
  QGuiApplication::setDesktopFileName(
      QStringLiteral("io.github.pelorine.Pelorine"));
  QString picture;
  QString picture_as_given;
  if (const auto status =
          AnswerCommandLine(argc, argv, picture, picture_as_given)) {
    return *status;
  }

  pelorine::DisplayCheck display =
      pelorine::CheckDisplay(pelorine::DisplayEnvironment::OfThisProcess());
  if (!display.problem.isEmpty()) {
    Print(stderr, QStringLiteral("pelorine: %1\n").arg(display.problem));
    return 1;
  }
  if (!display.platform.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", display.platform.toLocal8Bit());
  }

  QApplication application(argc, argv);
  display.x_connection.reset();
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  const std::unique_ptr<QTranslator> qt_texts =
      pelorine::LoadQtChineseTexts(pelorine::QtTranslationsFolder());
  if (qt_texts) QCoreApplication::installTranslator(qt_texts.get());

  pelorine::SaveLocation save_location;
  pelorine::ExitHook exit_hook([&save_location] { save_location.Release(); });
  pelorine::QtUserDialogs dialogs;

  auto window = pelorine::CreateMainWindow(pelorine::EmbeddedAssets(), dialogs,
                                           save_location);
  if (!window) {
    QMessageBox::critical(nullptr, QStringLiteral("Pelorine"),
                          QStringLiteral("启动窗口加载失败。"));
    return -1;
  }
  if (!picture.isEmpty()) {
    window->OpenPictureFile(picture);
    // The window shows nothing without a word; the terminal that named the
    // file hears why.
    const std::string problem =
        pelorine::WhyNoPictureShows(QFile::encodeName(picture).toStdString());
    if (!problem.empty()) {
      Print(stderr,
            QStringLiteral("pelorine: %1: %2\n")
                .arg(picture_as_given, QString::fromStdString(problem)));
    }
  }
  QApplication::exec();
  window.reset();
  exit_hook.Run();
  return 0;
}
