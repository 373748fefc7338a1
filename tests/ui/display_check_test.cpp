#include "display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

namespace pelorine {
namespace {

// A folder with a listening Wayland-like socket and, when asked, a Qt
// plugin folder that holds the Wayland platform plugin.
class DisplayCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    listening_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder_.filePath("wayland-9"));
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(
        bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address),
        0);
    ASSERT_EQ(listen(listening_, 4), 0);
    ASSERT_TRUE(QDir(folder_.path()).mkpath("with/platforms"));
    ASSERT_TRUE(QDir(folder_.path()).mkpath("without/platforms"));
    QFile plugin(folder_.filePath("with/platforms/libqwayland-generic.so"));
    ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    if (listening_ >= 0) close(listening_);
  }

  QTemporaryDir folder_;
  int listening_ = -1;
};

// A display number no X server here listens on.
const QString kDeadDisplay = QStringLiteral(":4093");

TEST_F(DisplayCheckTest, RefusesEveryPlatformThatCannotShowAWindow) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    const char* problem_mentions;
  };
  const QString plugins_with = folder_.filePath("with");
  const QString plugins_without = folder_.filePath("without");
  const Case cases[] = {
      {"nothing set", {}, "DISPLAY is not set"},
      {"an X display nobody answers",
       {.x_display = kDeadDisplay},
       "cannot open"},
      {"the X platform asked for, its display dead",
       {.qpa_platform = "xcb", .x_display = kDeadDisplay},
       "cannot open"},
      {"a Wayland socket without the plugin",
       {.wayland_display = "wayland-9",
        .runtime_folder = folder_.path(),
        .plugin_folder = plugins_without},
       "qt6-wayland"},
      {"a Wayland name without its socket",
       {.wayland_display = "wayland-8",
        .runtime_folder = folder_.path(),
        .plugin_folder = plugins_with},
       "cannot reach"},
      {"Wayland asked for, no runtime folder",
       {.qpa_platform = "wayland",
        .wayland_display = "wayland-9",
        .plugin_folder = plugins_with},
       "XDG_RUNTIME_DIR"},
  };
  for (const Case& test : cases) {
    const DisplayCheck check = CheckDisplay(test.environment);
    EXPECT_TRUE(
        check.problem.contains(QString::fromUtf8(test.problem_mentions)))
        << test.what << ": " << check.problem.toStdString();
    EXPECT_FALSE(check.problem.contains(QLatin1Char('\n'))) << test.what;
  }
}

TEST_F(DisplayCheckTest, ShowsTheWindowWhereAPlatformCan) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    const char* forced_platform;
  };
  const QString plugins_with = folder_.filePath("with");
  const Case cases[] = {
      {"offscreen, taken on trust",
       {.qpa_platform = "offscreen", .x_display = kDeadDisplay},
       ""},
      {"a Wayland session",
       {.wayland_display = "wayland-9",
        .runtime_folder = folder_.path(),
        .plugin_folder = plugins_with},
       ""},
      {"a Wayland socket by its full path",
       {.qpa_platform = "wayland",
        .wayland_display = folder_.filePath("wayland-9"),
        .plugin_folder = plugins_with},
       ""},
      {"X dead, Wayland answering after it",
       {.qpa_platform = "xcb;wayland",
        .x_display = kDeadDisplay,
        .wayland_display = "wayland-9",
        .runtime_folder = folder_.path(),
        .plugin_folder = plugins_with},
       "wayland"},
  };
  for (const Case& test : cases) {
    const DisplayCheck check = CheckDisplay(test.environment);
    EXPECT_TRUE(check.problem.isEmpty())
        << test.what << ": " << check.problem.toStdString();
    EXPECT_EQ(check.platform, QString::fromUtf8(test.forced_platform))
        << test.what;
  }
}

// Qt connects to the X server just after the check. An X server resets when
// its last client leaves and refuses whoever comes meanwhile, so the check
// must not be that last client: on a bare server (no window manager, as
// under Xvfb) Qt would then abort now and then.
TEST(DisplayCheckXTest, KeepsTheXServerAnsweringUntilQtHasConnected) {
  QProcess server;
  server.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted()) << "Xvfb is needed for this test";
  QByteArray number;
  while (!number.endsWith('\n') && server.waitForReadyRead(10000)) {
    number += server.readAllStandardOutput();
  }
  ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb gave no display number";
  const QString display =
      QLatin1Char(':') + QString::fromLatin1(number.trimmed());

  // A connection made just after a client leaves fails in a few per cent
  // of tries when the server resets; fifty tries make the fault show.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // The previous round's last client has just left: wait for the reset.
    DisplayCheck check;
    for (int wait = 0; wait < 500; ++wait) {
      check = CheckDisplay({.x_display = display});
      if (check.problem.isEmpty()) break;
      QThread::msleep(10);
    }
    ASSERT_TRUE(check.problem.isEmpty()) << check.problem.toStdString();
    xcb_connection_t* qt_connection =
        xcb_connect(display.toLatin1().constData(), nullptr);
    const int error = xcb_connection_has_error(qt_connection);
    check = {};
    xcb_disconnect(qt_connection);
    ASSERT_EQ(error, 0) << "refused at attempt " << attempt;
  }
  server.terminate();
  server.waitForFinished();
}

}  // namespace
}  // namespace pelorine
