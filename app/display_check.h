#pragma once

#include <QString>
#include <memory>

struct xcb_connection_t;

namespace pelorine {

// What the program needs to know to tell whether Qt can open its window.
struct DisplayEnvironment {
  QString qpa_platform{};     // QT_QPA_PLATFORM
  QString x_display{};        // DISPLAY
  QString wayland_display{};  // WAYLAND_DISPLAY
  QString session_type{};     // XDG_SESSION_TYPE
  QString runtime_folder{};   // XDG_RUNTIME_DIR
  QString plugin_folder{};    // Qt's plugins

  static DisplayEnvironment OfThisProcess();
};

struct DisplayCheck {
  // Why no window can be shown, in one line; empty when one can.
  QString problem{};
  // The platform Qt must be told to use, when the one it would try first
  // cannot work but another can; empty to leave Qt its own choice.
  QString platform{};
  // The check's own connection to the X server, when X was the answer. An X
  // server resets when its last client leaves and refuses connections while
  // it does, so this is kept open until Qt has made its own.
  std::shared_ptr<xcb_connection_t> x_connection{};
};

// Qt aborts the program when no platform it tries can reach a display, so
// the program asks first: an X server that accepts a connection, or a
// Wayland compositor's socket together with Qt's Wayland plugin. Platforms
// other than these two (offscreen, for one) are taken on trust.
DisplayCheck CheckDisplay(const DisplayEnvironment& environment);

}  // namespace pelorine
