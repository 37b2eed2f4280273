#pragma once

#include <string_view>

#include "terminal/output_charset.h"

namespace zprava {

// The pager: the terminal dialog as a PagedLongView (paged_long_view.h), for
// a dialog taller than the terminal it is shown on, driven by the reader's
// keys. Arrows, Page Down, Page Up, Space, Home and End move; Enter, Escape
// and q close. Returns false, having shown nothing, where both files are not
// terminals, the dialog fits the screen, or the terminal cannot be driven
// (no description in terminfo): the dialog is then printed line after line
// instead.
//
// Text is written in `charset`, and its rows are cut as the terminal counts
// the columns of text in that set.
//
// The terminal's settings are restored however it ends: closed, on an
// error, or by a signal that ends or stops the process.
bool ShowPaged(int input_fd, int output_fd, std::u16string_view top, std::u16string_view body,
               const OutputCharset& charset);

}  // namespace zprava
