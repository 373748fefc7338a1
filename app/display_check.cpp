/*
 * Predicts, before any Qt GUI object exists, whether Qt will be able to open a window.
 * PlatformsToTry lists platforms in the order Qt would try them, and PlatformProblem probes each
 * one: a real X connection for xcb, or a Unix-socket connect and a look in the plugin folder for
 * Wayland. CheckDisplay returns on the first platform that works, naming it when it is not the
 * first in the list, or else reports the problem of the first platform that failed. A successful
 * xcb probe hands its open connection out in the result.
 */
#include "display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <cstring>

namespace pelorine {
namespace {

bool IsWayland(const QString& platform) {
  return platform.startsWith(QStringLiteral("wayland"));
}

// An open connection, or none when the server does not answer.
std::shared_ptr<xcb_connection_t> ConnectToX(const QString& display) {
  // xcb_connect returns a connection object even when it fails, so the error flag decides; the
  // deleter disconnects it on whichever path the pointer is dropped.
  std::shared_ptr<xcb_connection_t> connection(
      xcb_connect(display.toLocal8Bit().constData(), nullptr), xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) return nullptr;
  return connection;
}

QString WaylandSocketPath(const DisplayEnvironment& environment) {
  // An unset WAYLAND_DISPLAY falls back to "wayland-0"; an absolute name is used as it is, and a
  // relative one is joined to XDG_RUNTIME_DIR, e.g. "/run/user/1000" and "wayland-1" give
  // "/run/user/1000/wayland-1". Without a runtime folder a relative name gives an empty path.
  const QString name = environment.wayland_display.isEmpty()
                           ? QStringLiteral("wayland-0")
                           : environment.wayland_display;
  if (QDir::isAbsolutePath(name)) return name;
  if (environment.runtime_folder.isEmpty()) return {};
  return environment.runtime_folder + QLatin1Char('/') + name;
}

bool WaylandSocketAnswers(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  sockaddr_un address{};
  // The path must leave room in sun_path for the terminating zero supplied by the zero-initialised
  // address; an empty or too long path counts as no answer.
  if (bytes.isEmpty() ||
      static_cast<size_t>(bytes.size()) >= sizeof address.sun_path) {
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bytes.constData(), bytes.size());
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return false;
  // Only whether connect succeeds matters; the socket is closed straight after.
  const bool connected =
      ::connect(socket_fd, reinterpret_cast<sockaddr*>(&address),
                sizeof address) == 0;
  close(socket_fd);
  return connected;
}

bool HasWaylandPlugin(const QString& plugin_folder) {
  // Any file matching libqwayland-*.so in the platforms subfolder counts as the plugin.
  return !QDir(plugin_folder + QStringLiteral("/platforms"))
              .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
              .isEmpty();
}

// The platforms Qt tries, in its order: the one asked for, or Wayland (in a
// Wayland session) and then X.
QStringList PlatformsToTry(const DisplayEnvironment& environment) {
  // A value such as "wayland;xcb:opt" is split at ';' and each entry cut at ':' to its name,
  // giving "wayland" and "xcb".
  if (!environment.qpa_platform.isEmpty()) {
    QStringList platforms;
    for (const QString& entry :
         environment.qpa_platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      platforms << entry.section(QLatin1Char(':'), 0, 0);
    }
    return platforms;
  }
  if (!environment.wayland_display.isEmpty() ||
      environment.session_type == QStringLiteral("wayland")) {
    return {QStringLiteral("wayland"), QStringLiteral("xcb")};
  }
  return {QStringLiteral("xcb")};
}

// Why the platform cannot show a window; empty when it can. An X server
// that answers leaves its connection in x_connection.
QString PlatformProblem(const QString& platform,
                        const DisplayEnvironment& environment,
                        std::shared_ptr<xcb_connection_t>& x_connection) {
  if (platform == QStringLiteral("xcb")) {
    if (environment.x_display.isEmpty()) {
      return QStringLiteral(
          "no display to show the window on (DISPLAY is not "
          "set)");
    }
    x_connection = ConnectToX(environment.x_display);
    if (!x_connection) {
      return QStringLiteral("cannot open the display %1")
          .arg(environment.x_display);
    }
    return {};
  }
  // Platforms other than xcb and wayland* pass without a probe.
  if (!IsWayland(platform)) return {};
  const QString socket = WaylandSocketPath(environment);
  if (!WaylandSocketAnswers(socket)) {
    return QStringLiteral("cannot reach the Wayland display %1")
        .arg(socket.isEmpty() ? QStringLiteral("(XDG_RUNTIME_DIR is not set)")
                              : socket);
  }
  if (!HasWaylandPlugin(environment.plugin_folder)) {
    return QStringLiteral(
        "the Wayland display needs Qt's Wayland plugin "
        "(Debian package qt6-wayland)");
  }
  return {};
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
  return {qEnvironmentVariable("QT_QPA_PLATFORM"),
          qEnvironmentVariable("DISPLAY"),
          qEnvironmentVariable("WAYLAND_DISPLAY"),
          qEnvironmentVariable("XDG_SESSION_TYPE"),
          qEnvironmentVariable("XDG_RUNTIME_DIR"),
          QLibraryInfo::path(QLibraryInfo::PluginsPath)};
}

DisplayCheck CheckDisplay(const DisplayEnvironment& environment) {
  const QStringList platforms = PlatformsToTry(environment);
  QString first_problem;
  for (const QString& platform : platforms) {
    std::shared_ptr<xcb_connection_t> x_connection;
    const QString problem =
        PlatformProblem(platform, environment, x_connection);
    if (problem.isEmpty()) {
      // A working platform that is not the first means Qt would try the failing one first, so it
      // is returned to be forced; x_connection is set only when xcb answered.
      const bool qt_would_fail_first = platform != platforms.first();
      return {{}, qt_would_fail_first ? platform : QString(), x_connection};
    }
    // Later platforms' problems are dropped; only the first is reported.
    if (first_problem.isEmpty()) first_problem = problem;
  }
  // A QT_QPA_PLATFORM holding only separators, e.g. ";", gives no platforms and so no recorded
  // problem, hence the generic message.
  return {first_problem.isEmpty()
              ? QStringLiteral("no display to show the window on")
              : first_problem,
          {},
          {}};
}

}  // namespace pelorine
