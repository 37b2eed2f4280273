#pragma once

#include <gtk/gtk.h>

#include "dialog/keyboard_quiet.h"

namespace zprava {

// Has `dialog` answer the keys that end it: Enter at once as OK, and any key
// that ends it only when `quiet` says nobody is typing elsewhere. `quiet`
// must outlive the dialog.
void AnswerKeysQuietly(GtkWidget* dialog, KeyboardQuiet& quiet);

}  // namespace zprava
