#include "gtk/gtk_dialog.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#if defined(GDK_WINDOWING_X11)
#include <gdk/gdkx.h>
#endif

#include <string>
#include <utility>

#include "dialog/keyboard_quiet.h"
#include "gtk/dialog_keys.h"
#include "gtk/gobject_ptr.h"
#include "gtk/guarded_callback.h"
#include "gtk/lost_display.h"
#include "gtk/message_area.h"
#include "gtk/screen_reader_bridge.h"
#include "gtk/toolkit_environment.h"
#include "text/display_text.h"

namespace zprava {
namespace {

// A window manager places a new window, and centres it as a whole, title
// bar included, where nothing covers it; on X11 without one a window stays
// where the program puts it. (A Wayland compositor always places it.)
bool PlacesItsOwnWindows(GdkDisplay* display) {
#if defined(GDK_WINDOWING_X11)
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  const char* manager =
      gdk_x11_screen_get_window_manager_name(gdk_display_get_default_screen(display));
  return g_strcmp0(manager, "unknown") == 0;
#else
  (void)display;
  return false;
#endif
}

// Deprecated only in that newer GTK shows no icons in message dialogs; the
// notice carries its question icon.
void GiveQuestionIcon(GtkMessageDialog* dialog) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(
      dialog, gtk_image_new_from_icon_name("dialog-question", GTK_ICON_SIZE_DIALOG));
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// The toolkit's own message dialog, so that it looks and reads as every other
// one under the same theme; it takes the question icon, its caption and one
// OK button.
OwnedWidget NewMessageDialog(std::u16string_view caption) {
  OwnedWidget dialog(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_NONE, nullptr));
  GtkWindow* window = GTK_WINDOW(dialog.get());
  const std::string title = ToDisplayUtf8(caption, DisplayTarget::kDialog);
  gtk_window_set_title(window, title.c_str());
  // A message dialog is named after its kind ("Question") for screen
  // readers; the caption is what tells this one apart.
  atk_object_set_name(gtk_widget_get_accessible(dialog.get()), title.c_str());
  if (PlacesItsOwnWindows(gtk_widget_get_display(dialog.get()))) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  // A notice that another window covers must be found again, as a message
  // box is, from the taskbar. Like a message box it is not kept above other
  // windows: it would hide what the user works on until they answer, and
  // the taskbar and the attention it asks for lead back to it.
  gtk_window_set_skip_taskbar_hint(window, FALSE);
  GiveQuestionIcon(GTK_MESSAGE_DIALOG(dialog.get()));
  return dialog;
}

// A notice without the focus asks for attention (its taskbar entry flashes)
// until it has it: shown while the user works in another window, or covered
// by one opened after it.
void UrgentWhileInactive(GtkWindow* window, GParamSpec*, gpointer) {
  gtk_window_set_urgency_hint(window, !gtk_window_is_active(window));
}

// A window manager focuses a new window as it maps it, or not at all (it
// keeps the focus where the user types); a notice not focused by then asks
// for attention. Asked from the start, the focused notice would have the
// desktop announce it as waiting for a moment too.
class UrgentUnlessFocusedOnMap {
 public:
  static constexpr guint kMapMs = 500;

  explicit UrgentUnlessFocusedOnMap(GtkWidget* dialog) {
    g_signal_connect(dialog, "map-event", G_CALLBACK(Mapped), this);
  }
  ~UrgentUnlessFocusedOnMap() {
    if (source_ != 0) g_source_remove(source_);
  }
  UrgentUnlessFocusedOnMap(const UrgentUnlessFocusedOnMap&) = delete;
  UrgentUnlessFocusedOnMap& operator=(const UrgentUnlessFocusedOnMap&) = delete;

 private:
  static gboolean Mapped(GtkWidget* dialog, GdkEvent*, gpointer data) {
    auto* self = static_cast<UrgentUnlessFocusedOnMap*>(data);
    self->dialog_ = GTK_WINDOW(dialog);
    if (self->source_ == 0) self->source_ = g_timeout_add(kMapMs, Settled, self);
    return FALSE;
  }
  static gboolean Settled(gpointer data) {
    auto* self = static_cast<UrgentUnlessFocusedOnMap*>(data);
    self->source_ = 0;
    UrgentWhileInactive(self->dialog_, nullptr, nullptr);
    return G_SOURCE_REMOVE;
  }

  GtkWindow* dialog_ = nullptr;
  guint source_ = 0;
};

#if defined(GDK_WINDOWING_X11)
// A login script may show the notice before the window manager runs. A
// window manager that starts takes over the windows on screen without
// focusing any, and the notice would then wait unseen behind the first
// window opened; it is presented to the window manager as it comes. The
// request carries the server's time: a window manager may refuse one
// without a time, or take it for a fault of the program.
void PresentToNewWindowManager(GdkScreen*, gpointer data) {
  GtkWindow* window = GTK_WINDOW(data);
  if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || gtk_window_is_active(window)) return;
  gtk_window_present_with_time(window,
                               gdk_x11_get_server_time(gtk_widget_get_window(GTK_WIDGET(window))));
}
#endif

void PresentWhenAWindowManagerStarts(GtkWidget* dialog) {
#if defined(GDK_WINDOWING_X11)
  GdkScreen* screen = gtk_widget_get_screen(dialog);
  if (GDK_IS_X11_SCREEN(screen)) {
    g_signal_connect_object(screen, "window-manager-changed", G_CALLBACK(PresentToNewWindowManager),
                            dialog, GConnectFlags{});
  }
#else
  (void)dialog;
#endif
}

void ShowUntilDismissed(DialogContent content, CallbackFailures& failures) {
  KeyboardQuiet quiet;  // outlives the dialog, whose callbacks see it
  const OwnedWidget dialog = NewMessageDialog(content.caption);
  GtkWidget* view =
      FillMessageArea(GTK_MESSAGE_DIALOG(dialog.get()), content.header, std::move(content.body));
  // The button reads "OK" whatever the language; the stock label would be translated.
  GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(dialog.get()), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_OK);
  AnswerKeysQuietly(dialog.get(), quiet);
  const ShownToScreenReaders shown(dialog.get());
  const UrgentUnlessFocusedOnMap urgent_unless_focused(dialog.get());
  g_signal_connect(dialog.get(), "notify::is-active", G_CALLBACK(UrgentWhileInactive), nullptr);
  PresentWhenAWindowManagerStarts(dialog.get());
  gtk_widget_show_all(gtk_bin_get_child(GTK_BIN(dialog.get())));
  // A selectable label given focus would show all its text selected.
  gtk_widget_grab_focus(view != nullptr ? view : ok);
  // Presented once, as it is mapped, with the session's startup token;
  // presenting a mapped window again would ask for the focus without a time.
  gtk_window_present(GTK_WINDOW(dialog.get()));
  failures.Run(GTK_DIALOG(dialog.get()));  // OK, Escape and the close control all end it
}

class GtkNoticeDialog final : public NoticeDialog {
 public:
  // A failure in a callback ends the dialog and comes out here once the
  // dialog has gone, as any other failure of Show does.
  void Show(DialogContent content) override {
    CallbackFailures failures;
    ShowUntilDismissed(std::move(content), failures);
    failures.RethrowFirst();
  }
};

}  // namespace

std::unique_ptr<NoticeDialog> OpenGtkDialog(const DialogSettings& settings) {
  PrepareToolkitEnvironment();
  // No arguments: the program has no command line for GTK to read.
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  WatchForTheBridge();
  // Pango loads the font configuration on a thread of its own as soon as its
  // font map exists. GTK would first ask for the map to lay out the first
  // text, after loading the theme, and then wait for that thread; asked for
  // now, the configuration loads while the theme does. GTK uses this same map.
  pango_cairo_font_map_get_default();
  EndProcessOnLostDisplay(gdk_display_get_default(), settings.exit_status_on_lost_display);
  return std::make_unique<GtkNoticeDialog>();
}

}  // namespace zprava
