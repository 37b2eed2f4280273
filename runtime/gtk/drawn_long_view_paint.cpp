/*
 * Paints the drawn long view row by row and maps between pixels and text positions. Each row of
 * rows_ becomes display UTF-8 plus a table from its UTF-16 offsets to bytes, laid out in a Pango
 * layout that wraps at the area's width, so one row may take several lines. Draw records each
 * painted row's start, top and height in drawn_, and PositionAt and CharacterBox read that record,
 * so they follow the last paint. Allocated sets the scroll adjustment in rows, not pixels.
 */
#include <algorithm>

#include "gtk/drawn_long_view.h"
#include "text/display_text.h"
#include "text/unicode.h"

namespace zprava {
namespace {

constexpr int kMargin = kDrawnLongViewMargin;

}  // namespace

// Converts one code point at a time so byte_at stays exact whatever ToDisplayUtf8 makes of each.
// Both units of a surrogate pair map to the byte where its display text starts, and a last entry
// holds the total size, so byte_at has one entry per unit plus one. Example: "a" then a pair, each
// shown unchanged, gives byte_at {0, 1, 1, 5}.
DrawnLongView::DisplayRow DrawnLongView::DisplayRowOf(std::size_t start) const {
  DisplayRow display{rows_.RowAt(start), {}, {}};
  const std::u16string_view row = display.row.text;
  display.byte_at.reserve(row.size() + 1);
  for (std::size_t at = 0; at < row.size();) {
    const std::size_t length = CodePointAt(row, at).length;
    display.byte_at.insert(display.byte_at.end(), length, static_cast<int>(display.utf8.size()));
    display.utf8 += ToDisplayUtf8(row.substr(at, length), DisplayTarget::kDialog);
    at += length;
  }
  display.byte_at.push_back(static_cast<int>(display.utf8.size()));
  return display;
}

// The scroll range counts rows; it reaches as far as the last row at the
// top, so that every row can be seen whatever heights wrapping gives them.
void DrawnLongView::Allocated(GtkWidget* area, GdkRectangle* allocation, gpointer data) {
  auto* self = static_cast<DrawnLongView*>(data);
  // FitRows is given the text width inside the margins; its result becomes the adjustment's value,
  // the row shown at the top.
  const auto top = static_cast<double>(self->FitRows(allocation->width - 2 * kMargin));
  const GObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(area, "Ag"));
  // Row height comes from a sample layout of "Ag" and is at least 1; page is how many such rows
  // fit inside the margins, also at least 1.
  int line_height = 1;
  pango_layout_get_pixel_size(layout.get(), nullptr, &line_height);
  self->row_height_ = std::max(1, line_height);
  const double page = std::max(1, (allocation->height - 2 * kMargin) / std::max(1, line_height));
  const double rows = static_cast<double>(self->rows_.Count());
  // Upper is rows - 1 + page, so the largest value, upper minus the page size, is rows - 1 and the
  // last row can reach the top. Example: 50 rows and a page of 10 give upper 59 and values 0 to
  // 49; a page step of page - 1 keeps one row in view.
  gtk_adjustment_configure(self->adjustment_.get(), top, 0, rows - 1 + page, 1,
                           std::max(1.0, page - 1), page);
}

// A layout wrapping at the area's width, for one row at a time: a row wider
// than the view (wide characters) wraps within itself rather than being cut off.
GObjectPtr<PangoLayout> DrawnLongView::NewRowLayout() const {
  GObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(area_, nullptr));
  const int width = gtk_widget_get_allocated_width(area_);
  // Width in Pango units, at least one pixel even when the area is narrower than its margins.
  pango_layout_set_width(layout.get(), std::max(1, width - 2 * kMargin) * PANGO_SCALE);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  return layout;
}

// The selected part is drawn again over the row, clipped to the selection,
// in the theme's selected colours; the caret where the row holds it.
void DrawnLongView::DrawRow(cairo_t* cr, PangoLayout* layout, const DisplayRow& display, int y,
                            bool holds_caret) const {
  GtkStyleContext* style = gtk_widget_get_style_context(area_);
  pango_layout_set_text(layout, display.utf8.data(), static_cast<int>(display.utf8.size()));
  gtk_render_layout(style, cr, kMargin, y, layout);
  // from and to clip the selection to this row; they cross (from > to) when the selection lies
  // wholly before or after it.
  const std::size_t row_end = display.row.start + display.row.text.size();
  const std::size_t from = std::max(SelectionStart(), display.row.start);
  const std::size_t to = std::min(SelectionEnd(), row_end);
  // An empty overlap still counts when the selection starts at or before the row's end and runs
  // past it, so a selection holding only the line break shows. Example: a row covering 0..5 and a
  // selection 5..6 give from = to = 5.
  if (from < to || (from == to && SelectionStart() <= row_end && SelectionEnd() > row_end)) {
    int range[2] = {display.byte_at[from - display.row.start],
                    display.byte_at[to - display.row.start]};
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // A selected line end shows as a little room after the row's text.
    const bool line_end_selected = SelectionEnd() > row_end && display.row.next > row_end;
    // One byte range; the region covers the selected glyphs on every wrapped line of the row.
    cairo_region_t* region = gdk_pango_layout_get_clip_region(layout, kMargin, y, range, 1);
    if (line_end_selected) {
      const cairo_rectangle_int_t end{kMargin + width, y, kMargin, height};
      cairo_region_union_rectangle(region, &end);
    }
    // Cairo and the style are saved so the clip and the selected flag reach no row drawn later;
    // the background spans the full width, but the clip limits it to the selection.
    cairo_save(cr);
    gdk_cairo_region(cr, region);
    cairo_clip(cr);
    gtk_style_context_save(style);
    gtk_style_context_set_state(
        style,
        static_cast<GtkStateFlags>(gtk_style_context_get_state(style) | GTK_STATE_FLAG_SELECTED));
    gtk_render_background(style, cr, 0, y, gtk_widget_get_allocated_width(area_), height);
    gtk_render_layout(style, cr, kMargin, y, layout);
    gtk_style_context_restore(style);
    cairo_restore(cr);
    cairo_region_destroy(region);
  }
  // The caret's offset indexes this row's byte_at, which holds only because Draw passes
  // holds_caret for the row containing the caret.
  if (holds_caret && gtk_widget_has_focus(area_)) {
    gtk_render_insertion_cursor(style, cr, kMargin, y, layout,
                                display.byte_at[state_.Selected().caret - display.row.start],
                                PANGO_DIRECTION_LTR);
  }
}

gboolean DrawnLongView::Draw(GtkWidget* area, cairo_t* cr, gpointer data) {
  auto* self = static_cast<DrawnLongView*>(data);
  GtkStyleContext* style = gtk_widget_get_style_context(area);
  const int width = gtk_widget_get_allocated_width(area);
  const int height = gtk_widget_get_allocated_height(area);
  gtk_render_background(style, cr, 0, 0, width, height);
  const GObjectPtr<PangoLayout> layout = self->NewRowLayout();
  // drawn_ is rebuilt on every paint; hit tests and caret boxes read it until the next one.
  self->drawn_.clear();
  std::size_t rows_in_view = 0;
  const std::size_t caret_row = self->rows_.IndexOf(self->state_.Selected().caret);
  int y = kMargin;
  // Stops at the last row or once y passes the area's height, so a row cut off at the bottom is
  // still drawn and recorded.
  for (std::size_t index = self->TopRow(), start = self->rows_.Start(index);
       index < self->rows_.Count() && y < height; ++index) {
    const DisplayRow display = self->DisplayRowOf(start);
    self->DrawRow(cr, layout.get(), display, y, index == caret_row);
    int row_height = 0;
    // DrawRow left this row's text in the layout, so this is the row's wrapped height.
    pango_layout_get_pixel_size(layout.get(), nullptr, &row_height);
    self->drawn_.push_back({start, y, row_height});
    y += row_height;
    // Only rows ending inside the bottom margin count as in view; a partly shown last row is drawn
    // but not counted.
    if (y <= height - kMargin) ++rows_in_view;
    start = display.row.next;
  }
  self->state_.SetRowsInView(rows_in_view);
  if (gtk_widget_has_visible_focus(area)) gtk_render_focus(style, cr, 0, 0, width, height);
  return TRUE;
}

// The first row of the last screenful: as many rows from the end as fit.
std::size_t DrawnLongView::LastPageTop() const {
  // Measures upward from the last row; the last row is always kept, even when taller than the
  // area.
  const int height = gtk_widget_get_allocated_height(area_) - 2 * kMargin;
  const GObjectPtr<PangoLayout> layout = NewRowLayout();
  auto row_height = [&](std::size_t index) {
    const std::string display = DisplayRowOf(rows_.Start(index)).utf8;
    pango_layout_set_text(layout.get(), display.data(), static_cast<int>(display.size()));
    int pixels = 0;
    pango_layout_get_pixel_size(layout.get(), nullptr, &pixels);
    return pixels;
  };
  std::size_t top = rows_.Count() - 1;
  // Example: an inner height of 100 and rows 40 pixels high: used starts at 40, the row above
  // brings it to 80 and top moves up one, the next would make 120, so the last two rows form the
  // page.
  for (int used = row_height(top); top > 0; --top) {
    used += row_height(top - 1);
    if (used > height) break;
  }
  return top;
}

std::size_t DrawnLongView::PositionAt(double x, double y, bool character_under) const {
  // Before any paint there is no row to hit, so the caret's position is returned.
  if (drawn_.empty()) return state_.Selected().caret;
  if (y < drawn_.front().y) return drawn_.front().start;
  // hit is the first row whose bottom lies below y; a point below every drawn row falls to the
  // last one.
  const DrawnRow* hit = &drawn_.back();
  for (const DrawnRow& row : drawn_) {
    if (y < row.y + row.height) {
      hit = &row;
      break;
    }
  }
  const DisplayRow display = DisplayRowOf(hit->start);
  const GObjectPtr<PangoLayout> layout = NewRowLayout();
  pango_layout_set_text(layout.get(), display.utf8.data(), static_cast<int>(display.utf8.size()));
  int index = 0, trailing = 0;
  // Coordinates are taken relative to the hit row's own origin, in Pango units.
  pango_layout_xy_to_index(layout.get(), static_cast<int>((x - kMargin) * PANGO_SCALE),
                           static_cast<int>((y - hit->y) * PANGO_SCALE), &index, &trailing);
  // Past the middle of a cluster, Pango counts its characters in `trailing`.
  if (!character_under && trailing > 0) {
    // Steps trailing characters on from index in the display text, so a click past a character's
    // middle lands after it.
    index = static_cast<int>(g_utf8_offset_to_pointer(display.utf8.data() + index, trailing) -
                             display.utf8.data());
  }
  // lower_bound finds the first unit whose byte offset reaches index: both units of a surrogate
  // pair give the first, never the middle, and a byte inside one code point's display text gives
  // the next unit.
  const auto unit = static_cast<std::size_t>(
      std::lower_bound(display.byte_at.begin(), display.byte_at.end(), index) -
      display.byte_at.begin());
  return display.row.start + std::min(unit, display.row.text.size());
}

DrawnLongView::CharacterPlace DrawnLongView::CharacterBox(std::size_t at) const {
  const std::size_t index = rows_.IndexOf(at);
  CharacterPlace place{{0, 0, 0, 0}, 0};
  int y = 0;
  // The rows drawn last, which scrolling since may have left for others.
  const std::size_t first = drawn_.empty() ? TopRow() : rows_.IndexOf(drawn_.front().start);
  // With nothing drawn, the count falls back to RowsInView and y to an estimate from row_height_.
  const std::size_t count = drawn_.empty() ? state_.RowsInView() : drawn_.size();
  // Example: first 10 and count 5: row 8 gives rows_away -2, row 15 gives 1, row 20 gives 6; for
  // such rows y stays 0.
  if (index < first) {
    place.rows_away = -static_cast<std::ptrdiff_t>(first - index);
  } else if (index >= first + count) {
    place.rows_away = static_cast<std::ptrdiff_t>(index - (first + count) + 1);
  } else {
    y = drawn_.empty() ? kMargin + static_cast<int>(index - first) * row_height_
                       : drawn_[index - first].y;
  }
  const DisplayRow display = DisplayRowOf(rows_.Start(index));
  const GObjectPtr<PangoLayout> layout = NewRowLayout();
  pango_layout_set_text(layout.get(), display.utf8.data(), static_cast<int>(display.utf8.size()));
  PangoRectangle pango_box;
  const std::size_t column = std::min(at - display.row.start, display.row.text.size());
  // column is clamped to the row's length; converting with only the inclusive rectangle rounds the
  // box outward to whole pixels.
  pango_layout_index_to_pos(layout.get(), display.byte_at[column], &pango_box);
  pango_extents_to_pixels(&pango_box, nullptr);
  place.box = {kMargin + pango_box.x, y + pango_box.y, pango_box.width, pango_box.height};
  return place;
}

}  // namespace zprava
