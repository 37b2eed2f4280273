#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <cstddef>

#include "gtk/drawn_long_view.h"
#include "gtk/drawn_long_view_atk_text.h"

namespace zprava {
namespace {

// The area's origin on the screen, or in its toplevel window.
bool AreaOrigin(GtkWidget* area, AtkCoordType coords, int& x, int& y) {
  GdkWindow* window = gtk_widget_get_window(area);
  if (window == nullptr) return false;
  gdk_window_get_origin(window, &x, &y);
  if (coords == ATK_XY_WINDOW) {
    int top_x = 0, top_y = 0;
    gdk_window_get_origin(gdk_window_get_toplevel(window), &top_x, &top_y);
    x -= top_x;
    y -= top_y;
  }
  return true;
}

// Where a row `rows_away` from the rows drawn goes on the screen: above it
// or below it, as far as its distance from the view.
int OffScreenTop(const DrawnLongView& view, std::ptrdiff_t rows_away) {
  const std::ptrdiff_t rows = std::min<std::ptrdiff_t>(rows_away < 0 ? -rows_away : rows_away - 1,
                                                       G_MAXINT / 4 / view.RowHeight());
  const int away = static_cast<int>(rows) * view.RowHeight();
  return rows_away < 0 ? -view.RowHeight() - away
                       : gdk_window_get_height(gdk_get_default_root_window()) + away;
}

// Where the character at `offset` is on the screen, or in the toplevel
// window. A row scrolled out of the view is placed off the screen, above it
// or below, in the order of the rows, so that a screen reader reviewing the
// screen finds the rows the view shows and no others, and still finds by
// their places which rows come before the view and which after it.
bool PlaceOf(const DrawnLongView& view, gint offset, AtkCoordType coords, GdkRectangle& box) {
  GdkWindow* window = gtk_widget_get_window(view.Area());
  if (window == nullptr) return false;
  const DrawnLongView::CharacterPlace place = view.CharacterBox(UnitAt(view, offset));
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  box = place.box;
  box.x += x;
  box.y += place.rows_away == 0 ? y : OffScreenTop(view, place.rows_away);
  if (coords == ATK_XY_WINDOW) {
    int top_x = 0, top_y = 0;
    gdk_window_get_origin(gdk_window_get_toplevel(window), &top_x, &top_y);
    box.x -= top_x;
    box.y -= top_y;
  }
  return true;
}

}  // namespace

// For magnifiers, which follow the caret, for reading what is under the
// pointer, and for a screen reader's review of the screen, which finds the
// lines shown by where their characters are.
void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  const DrawnLongView* view = ViewOf(text);
  GdkRectangle box;
  if (view == nullptr || !PlaceOf(*view, offset, coords, box)) return;
  *x = box.x;
  *y = box.y;
  *width = box.width;
  *height = box.height;
}

// The box around the characters from `start` to `end`: across the view's
// width where they take more than one row.
void GetRangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords,
                     AtkTextRectangle* rect) {
  *rect = {0, 0, 0, 0};
  const DrawnLongView* view = ViewOf(text);
  GdkRectangle first, last;
  if (view == nullptr || end <= start || !PlaceOf(*view, start, coords, first) ||
      !PlaceOf(*view, end - 1, coords, last)) {
    return;
  }
  GdkRectangle box;
  gdk_rectangle_union(&first, &last, &box);
  int origin_x = 0, origin_y = 0;
  if (last.y != first.y && AreaOrigin(view->Area(), coords, origin_x, origin_y)) {
    box.x = origin_x + kDrawnLongViewMargin;
    box.width = gtk_widget_get_allocated_width(view->Area()) - 2 * kDrawnLongViewMargin;
  }
  *rect = {box.x, box.y, box.width, box.height};
}

gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords) {
  const DrawnLongView* view = ViewOf(text);
  int origin_x = 0, origin_y = 0;
  if (view == nullptr || !AreaOrigin(view->Area(), coords, origin_x, origin_y)) return -1;
  x -= origin_x;
  y -= origin_y;
  if (x < 0 || y < 0 || x >= gtk_widget_get_allocated_width(view->Area()) ||
      y >= gtk_widget_get_allocated_height(view->Area())) {
    return -1;
  }
  return ToAtk(view->Rows().CharOfUnit(view->PositionAt(x, y, true)));
}

}  // namespace zprava
