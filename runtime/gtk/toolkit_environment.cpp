#include "gtk/toolkit_environment.h"

#include <gtk/gtk.h>

#include <string>

namespace zprava {
namespace {

bool HasSessionBus() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtime_dir = g_getenv("XDG_RUNTIME_DIR");
  if (runtime_dir == nullptr) return false;
  const std::string bus = std::string(runtime_dir) + "/bus";
  return g_file_test(bus.c_str(), G_FILE_TEST_EXISTS);
}

// The program writes nothing, and GTK writes nothing either where a session
// gives it a runtime folder and a session bus; where one is missing (cron,
// su, a bare login script) these keep it from making up its own under HOME.
void KeepTheToolkitFromWriting() {
  // The desktops' own backends, in GDK's order (GDK_BACKEND still chooses
  // among them). Broadway, which serves a web browser, is no place for a
  // notice, and looking for its server creates a runtime folder.
  gdk_set_allowed_backends("wayland,x11");
  // Screen readers are reached through the session bus, and the
  // accessibility bridge keeps a socket in the runtime folder. Where either
  // is missing, the bridge would make up its own under HOME (and a bus
  // daemon that outlives the program); no screen reader listens there.
  if (g_getenv("XDG_RUNTIME_DIR") == nullptr || !HasSessionBus()) {
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
  }
}

// GDK on X11 opens OpenGL as it opens the display, to choose the visual a GL
// drawing would want, unless an earlier GTK program on the same display left
// that choice on the root window. Opening it loads the GL driver, resident
// memory and time at launch (bench/README.md, the GL driver of the load
// test), into a dialog that draws nothing with GL; a fresh session's first
// dialogs, or many started at once, would each pay for it. The user's own
// GDK_GL still wins.
void LeaveOpenGlClosed() { g_setenv("GDK_GL", "disable", FALSE); }

// A dialog started by the session comes to the front with the token the
// session gave it. GTK 3 takes it from DESKTOP_STARTUP_ID, on Wayland as on
// X11; launchers that follow Wayland's activation protocol name it
// XDG_ACTIVATION_TOKEN.
void PassOnTheActivationToken() {
  const char* token = g_getenv("XDG_ACTIVATION_TOKEN");
  if (token != nullptr && g_getenv("DESKTOP_STARTUP_ID") == nullptr) {
    g_setenv("DESKTOP_STARTUP_ID", token, FALSE);
  }
  g_unsetenv("XDG_ACTIVATION_TOKEN");  // it is good for one activation only
}

}  // namespace

void PrepareToolkitEnvironment() {
  KeepTheToolkitFromWriting();
  LeaveOpenGlClosed();
  PassOnTheActivationToken();
}

}  // namespace zprava
