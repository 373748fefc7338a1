#include "display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

}  // namespace
}  // namespace pelorine
