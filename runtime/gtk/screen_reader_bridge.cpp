#include "gtk/screen_reader_bridge.h"

namespace zprava {
namespace {

// The dialog on screen, for a screen reader that starts listening late.
GtkWindow* shown_dialog = nullptr;

// The accessibility bridge sends a screen reader nothing the widgets emit
// until the registry has told it that one listens: it asks only once the
// main loop runs, so the answer comes after the dialog is shown, and under
// load often after the window manager has activated and focused it. The
// window's activation, which makes a screen reader read the dialog's text,
// and the focus are then lost, and the reader says only the focus or
// nothing. When the bridge starts listening to the widgets, they are told
// again, in the order the toolkit tells them.
gboolean TellActivationAgain(gpointer source) {
  *static_cast<guint*>(source) = 0;
  if (shown_dialog == nullptr || !gtk_window_is_active(shown_dialog)) return G_SOURCE_REMOVE;
  g_signal_emit_by_name(gtk_widget_get_accessible(GTK_WIDGET(shown_dialog)), "activate");
  if (GtkWidget* focus = gtk_window_get_focus(shown_dialog)) {
    atk_object_notify_state_change(gtk_widget_get_accessible(focus), ATK_STATE_FOCUSED, TRUE);
  }
  return G_SOURCE_REMOVE;
}

using AddListener = guint (*)(GSignalEmissionHook listener, const gchar* event_type);
AddListener toolkit_add_listener = nullptr;

// The bridge adds all its listeners at once, so once the main loop is back
// they are all there.
guint AddListenerThenTellActivation(GSignalEmissionHook listener, const gchar* event_type) {
  static guint source = 0;
  if (source == 0) source = g_idle_add_full(G_PRIORITY_HIGH, TellActivationAgain, &source, nullptr);
  return toolkit_add_listener(listener, event_type);
}

}  // namespace

void WatchForTheBridge() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));  // kept for good
  if (util->add_global_event_listener == nullptr ||
      util->add_global_event_listener == AddListenerThenTellActivation) {
    return;
  }
  toolkit_add_listener = util->add_global_event_listener;
  util->add_global_event_listener = AddListenerThenTellActivation;
}

ShownToScreenReaders::ShownToScreenReaders(GtkWidget* dialog) { shown_dialog = GTK_WINDOW(dialog); }

ShownToScreenReaders::~ShownToScreenReaders() { shown_dialog = nullptr; }

}  // namespace zprava
