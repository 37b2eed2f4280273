#pragma once

#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>

#include "gtk/drawn_long_view.h"

// The long view's ATK text interface, in two files:
// drawn_long_view_accessible.cpp reads the text, the caret and the selection,
// drawn_long_view_accessible_places.cpp finds where characters are on the
// screen. ATK counts characters of the display text; the view counts code
// units.
namespace zprava {

// ATK counts in gint; a notice past two thousand million characters is read
// as far as that.
inline gint ToAtk(std::size_t offset) {
  return static_cast<gint>(std::min<std::size_t>(offset, G_MAXINT));
}

// The view whose area `text` serves, or nullptr once the area has gone.
inline DrawnLongView* ViewOf(AtkText* text) {
  GtkWidget* area = gtk_accessible_get_widget(GTK_ACCESSIBLE(text));
  return area == nullptr ? nullptr : DrawnLongViewOf(area);
}

// The position of the character at ATK's `offset`; a negative one is the
// first.
inline std::size_t UnitAt(const DrawnLongView& view, gint offset) {
  return view.Rows().UnitOfChar(static_cast<std::size_t>(std::max(offset, 0)));
}

// Where characters are (drawn_long_view_accessible_places.cpp).
void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords);
void GetRangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords,
                     AtkTextRectangle* rect);
gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords);

}  // namespace zprava
