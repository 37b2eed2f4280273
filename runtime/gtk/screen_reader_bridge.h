#pragma once

#include <gtk/gtk.h>

namespace zprava {

// Has the dialog told to a screen reader that starts listening late: once
// the accessibility bridge starts listening to the widgets, the shown
// dialog's activation and focus are told again. Called once the toolkit has
// started, before any dialog is shown.
void WatchForTheBridge();

// Makes `dialog` the one told again while this lives.
class ShownToScreenReaders {
 public:
  explicit ShownToScreenReaders(GtkWidget* dialog);
  ~ShownToScreenReaders();
  ShownToScreenReaders(const ShownToScreenReaders&) = delete;
  ShownToScreenReaders& operator=(const ShownToScreenReaders&) = delete;
};

}  // namespace zprava
