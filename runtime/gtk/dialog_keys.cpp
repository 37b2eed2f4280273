#include "gtk/dialog_keys.h"

namespace zprava {
namespace {

bool IsEnter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// The keys that end the dialog: Enter, Escape, and space on OK (space does
// nothing in the long view).
bool EndsTheDialog(guint keyval) {
  return IsEnter(keyval) || keyval == GDK_KEY_Escape || keyval == GDK_KEY_space ||
         keyval == GDK_KEY_KP_Space;
}

// Every key the dialog is given passes through here before the focused
// widget sees it. A key that would end the dialog while someone is still
// typing (KeyboardQuiet) is dropped: it was meant for the window they typed
// into. The long view passes Return and Escape to the dialog, so this holds
// for it too.
//
// Return and Enter end the dialog as OK does. The toolkit would hand them to
// the default button, which, unless it has the focus and sees the key come
// up, plays its pressed animation for a quarter second before it answers;
// the long view has the focus in a long notice. It calls only C and the
// clock, so it needs no guard.
gboolean AnswerKeys(GtkWidget* dialog, GdkEventKey* event, gpointer data) {
  const bool from_reader =
      static_cast<KeyboardQuiet*>(data)->KeyPressed(KeyboardQuiet::Clock::now());
  if (EndsTheDialog(event->keyval) && !from_reader) return TRUE;
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != 0) return FALSE;
  if (!IsEnter(event->keyval)) return FALSE;
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return TRUE;
}

// Keys count from the moment the dialog has the keyboard, whenever it takes
// it again too: a window that covered it and closed may leave it the focus
// in the middle of someone's typing.
void RestartOnActivation(GtkWindow* window, GParamSpec*, gpointer data) {
  if (gtk_window_is_active(window)) {
    static_cast<KeyboardQuiet*>(data)->Restart(KeyboardQuiet::Clock::now());
  }
}

}  // namespace

void AnswerKeysQuietly(GtkWidget* dialog, KeyboardQuiet& quiet) {
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(AnswerKeys), &quiet);
  g_signal_connect(dialog, "notify::is-active", G_CALLBACK(RestartOnActivation), &quiet);
}

}  // namespace zprava
