#include "gtk/drawn_long_view.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gtk/character_classes.h"
#include "gtk/drawn_long_view_accessible.h"
#include "gtk/guarded_callback.h"
#include "text/display_text.h"

// The drawing area the view draws on, a type of its own only so that it can
// name its accessible type: screen readers then find text in it.
struct ZpravaDrawnLongViewArea {
  GtkDrawingArea parent_instance;
};
struct ZpravaDrawnLongViewAreaClass {
  GtkDrawingAreaClass parent_class;
};
G_DEFINE_TYPE(ZpravaDrawnLongViewArea, zprava_drawn_long_view_area, GTK_TYPE_DRAWING_AREA)
static void zprava_drawn_long_view_area_class_init(ZpravaDrawnLongViewAreaClass* area_class) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(area_class),
                                       zprava::DrawnLongViewAccessibleType());
}
static void zprava_drawn_long_view_area_init(ZpravaDrawnLongViewArea*) {}

namespace zprava {
namespace {

constexpr const char* kViewKey = "zprava-notice-view";

void FreeView(gpointer view) { delete static_cast<DrawnLongView*>(view); }

GtkWidget* NewArea() {
  return GTK_WIDGET(g_object_new(zprava_drawn_long_view_area_get_type(), nullptr));
}

// A row a little narrower than the text's width: characters measured one by
// one may come out a little narrower than shaped together (kerning, hinting),
// and a row no wider than the view is never drawn as two.
std::size_t RowWidth(int text_width) {
  const int pixels = std::max(2, text_width);
  return static_cast<std::size_t>(pixels - std::max(2, pixels / 100)) * PANGO_SCALE;
}

CharacterClasses ClassesWith(const FontWidths& widths) {
  CharacterClasses classes = GtkCharacterClasses();
  classes.widths = &widths;
  return classes;
}

}  // namespace

DrawnLongView* DrawnLongViewOf(GtkWidget* area) {
  return static_cast<DrawnLongView*>(g_object_get_data(G_OBJECT(area), kViewKey));
}

DrawnLongView::DrawnLongView(NoticeText text, int text_width)
    : text_(std::move(text)),
      area_(NewArea()),
      widths_(gtk_widget_get_pango_context(area_)),
      row_width_(RowWidth(text_width)),
      rows_(text_, row_width_, ClassesWith(widths_)),
      caret_rules_(text_, rows_, ClassesWith(widths_)),
      state_(rows_, caret_rules_),
      adjustment_(GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0, 0, 1, 1, 1, 1)))) {}

GtkWidget* DrawnLongView::New(NoticeText text, int text_width, int height, GtkWidget*& area) {
  std::unique_ptr<DrawnLongView> view(new DrawnLongView(std::move(text), text_width));
  GtkWidget* framed = view->Build(text_width, height);
  area = view->area_;
  g_object_set_data_full(G_OBJECT(area), kViewKey, view.release(), FreeView);
  return framed;
}

// The area asks for the text's width, so that the rows cut for it fit as
// they are; should it be given another all the same, they are cut again.
GtkWidget* DrawnLongView::Build(int text_width, int height) {
  gtk_widget_set_size_request(area_, text_width + 2 * kDrawnLongViewMargin, -1);
  gtk_widget_set_can_focus(area_, TRUE);
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_add_events(area_, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_BUTTON_PRESS_MASK |
                                   GDK_BUTTON1_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                   GDK_FOCUS_CHANGE_MASK);
  gtk_style_context_add_class(gtk_widget_get_style_context(area_), GTK_STYLE_CLASS_VIEW);
  ConnectSignals();
  return Framed(height);
}

void DrawnLongView::ConnectSignals() {
  g_signal_connect(area_, "draw", G_CALLBACK(GuardedEvent<Draw>), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(Guarded<Allocated>), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(GuardedEvent<Scrolled>), this);
  g_signal_connect(area_, "key-press-event", G_CALLBACK(GuardedEvent<KeyPressed>), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(GuardedEvent<Pressed>), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(GuardedEvent<Dragged>), this);
  g_signal_connect(area_, "popup-menu", G_CALLBACK(GuardedEvent<PopupMenuKey>), this);
  g_signal_connect(area_, "focus-in-event", G_CALLBACK(Guarded<FocusChanged>), nullptr);
  g_signal_connect(area_, "focus-out-event", G_CALLBACK(Guarded<FocusChanged>), nullptr);
  g_signal_connect_object(adjustment_.get(), "value-changed", G_CALLBACK(gtk_widget_queue_draw),
                          area_, G_CONNECT_SWAPPED);
}

// The area beside its scroll bar in a frame `height` high.
GtkWidget* DrawnLongView::Framed(int height) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_box_pack_start(GTK_BOX(box), area_, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, adjustment_.get()),
                     FALSE, FALSE, 0);
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_widget_set_size_request(frame, -1, height);
  gtk_container_add(GTK_CONTAINER(frame), box);
  return frame;
}

std::string DrawnLongView::DisplayUtf8(std::size_t from, std::size_t to) const {
  to = std::min(to, text_.size());
  from = std::min(from, to);
  return ToDisplayUtf8(std::u16string_view(text_).substr(from, to - from), DisplayTarget::kDialog);
}

TextBreaks DrawnLongView::BreaksAround(std::size_t at) const {
  const TextSpan reach = BreakReach(rows_, text_.size(), at);
  TextBreaks breaks{CharStarts(text_, reach), {}};
  const std::string display = DisplayUtf8(reach.begin, breaks.unit_of_char.back());
  std::vector<PangoLogAttr> attrs(breaks.unit_of_char.size());
  pango_get_log_attrs(display.data(), static_cast<int>(display.size()), -1,
                      pango_language_get_default(), attrs.data(), static_cast<int>(attrs.size()));
  breaks.edges.reserve(attrs.size());
  for (const PangoLogAttr& attr : attrs) {
    breaks.edges.push_back(
        static_cast<std::uint8_t>((attr.is_word_start ? TextBreaks::kWordStart : 0) |
                                  (attr.is_word_end ? TextBreaks::kWordEnd : 0) |
                                  (attr.is_sentence_start ? TextBreaks::kSentenceStart : 0) |
                                  (attr.is_sentence_end ? TextBreaks::kSentenceEnd : 0)));
  }
  return breaks;
}

void DrawnLongView::MoveCaret(std::size_t at, bool extend) {
  Changed(state_.MoveCaret(at, extend));
}

void DrawnLongView::Select(std::size_t from, std::size_t to) { Changed(state_.Select(from, to)); }

// As in a text view, the caret stays at the start, where reading begins.
void DrawnLongView::SelectAll() { Select(text_.size(), 0); }

void DrawnLongView::Changed(ViewState::Change change) {
  ScrollToCaret();
  gtk_widget_queue_draw(area_);
  if (change.selection_changed) OfferPrimarySelection();
  DrawnLongViewAccessibleChanged(area_, change.caret_moved, change.selection_changed);
}

std::size_t DrawnLongView::TopRow() const {
  return static_cast<std::size_t>(gtk_adjustment_get_value(adjustment_.get()));
}

void DrawnLongView::ScrollBy(double rows) {
  gtk_adjustment_set_value(adjustment_.get(), gtk_adjustment_get_value(adjustment_.get()) + rows);
}

std::size_t DrawnLongView::FitRows(int text_width) {
  PangoContext* context = gtk_widget_get_pango_context(area_);
  const bool font_changed = !widths_.MeasuredIn(context);
  if (!font_changed && RowWidth(text_width) == row_width_) return TopRow();
  if (font_changed) widths_.MeasureIn(context);
  // The reader's line stays at the top; the caret and selection are
  // positions in the text, which cutting leaves as they are.
  const std::size_t top_start = rows_.Start(TopRow());
  row_width_ = RowWidth(text_width);
  rows_ = DisplayRows(text_, row_width_, ClassesWith(widths_));
  return rows_.IndexOf(top_start);
}

void DrawnLongView::ScrollToCaret() {
  if (const std::optional<std::size_t> top = state_.TopToShowCaret(TopRow())) {
    gtk_adjustment_set_value(adjustment_.get(), static_cast<double>(*top));
  }
}

}  // namespace zprava
