#include "gtk/drawn_long_view_accessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>

#include "gtk/drawn_long_view.h"
#include "gtk/drawn_long_view_atk_text.h"
#include "gtk/guarded_callback.h"
#include "gtk/text_attributes.h"
#include "long_view/caret.h"
#include "long_view/row_spans.h"

namespace zprava {
namespace {

// ATK counts characters of the display text; the view counts code units.
gchar* SpanText(const DrawnLongView& view, TextSpan span, gint* start, gint* end) {
  const DisplayRows& rows = view.Rows();
  *start = ToAtk(rows.CharOfUnit(span.begin));
  *end = ToAtk(rows.CharOfUnit(span.end));
  return g_strdup(view.DisplayUtf8(span.begin, span.end).c_str());
}

std::uint8_t EdgeOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_WORD_START:
      return TextBreaks::kWordStart;
    case ATK_TEXT_BOUNDARY_WORD_END:
      return TextBreaks::kWordEnd;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
      return TextBreaks::kSentenceStart;
    default:
      return TextBreaks::kSentenceEnd;
  }
}

// The most characters one request gets. All of a huge notice is more than
// one D-Bus message holds: a screen reader asking for a whole selection
// would wait seconds for nothing, take the selection for empty and go
// through it an offset at a time. Its start still tells the reader that
// there is a selection and what it begins with.
constexpr std::size_t kMostCharsAtOnce = std::size_t{1} << 20;

gchar* GetText(AtkText* text, gint start, gint end) {
  const DrawnLongView* view = ViewOf(text);
  if (view == nullptr) return nullptr;
  const DisplayRows& rows = view->Rows();
  const auto from = static_cast<std::size_t>(std::max(start, 0));
  std::size_t to = end < 0 ? rows.CharCount() : static_cast<std::size_t>(end);
  to = std::min(to, from + kMostCharsAtOnce);
  return g_strdup(view->DisplayUtf8(rows.UnitOfChar(from), rows.UnitOfChar(to)).c_str());
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                       gint* end) {
  *start = *end = 0;
  const DrawnLongView* view = ViewOf(text);
  if (view == nullptr) return nullptr;
  const std::size_t at = UnitAt(*view, offset);
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      return SpanText(*view, CharAt(view->Text(), at), start, end);
    case ATK_TEXT_BOUNDARY_LINE_START:
      return SpanText(*view, RowFromItsStart(view->Rows(), at), start, end);
    case ATK_TEXT_BOUNDARY_LINE_END:
      return SpanText(*view, RowToItsEnd(view->Rows(), at), start, end);
    default:
      return SpanText(*view, WordOrSentenceAround(view->BreaksAround(at), at, EdgeOf(boundary)),
                      start, end);
  }
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  const DrawnLongView* view = ViewOf(text);
  if (view == nullptr) return 0;
  const TextSpan span = CharAt(view->Text(), UnitAt(*view, offset));
  const std::string display = view->DisplayUtf8(span.begin, span.end);
  return display.empty() ? 0 : g_utf8_get_char(display.c_str());
}

gint GetCharacterCount(AtkText* text) {
  const DrawnLongView* view = ViewOf(text);
  return view == nullptr ? 0 : ToAtk(view->Rows().CharCount());
}

gint GetCaretOffset(AtkText* text) {
  const DrawnLongView* view = ViewOf(text);
  return view == nullptr ? 0 : ToAtk(view->Rows().CharOfUnit(view->Caret()));
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  DrawnLongView* view = ViewOf(text);
  if (view == nullptr) return FALSE;
  view->MoveCaret(UnitAt(*view, offset), false);
  return TRUE;
}

gint GetNSelections(AtkText* text) {
  const DrawnLongView* view = ViewOf(text);
  return view != nullptr && view->SelectionStart() != view->SelectionEnd() ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint selection, gint* start, gint* end) {
  *start = *end = 0;
  const DrawnLongView* view = ViewOf(text);
  if (view == nullptr || selection != 0 || view->SelectionStart() == view->SelectionEnd()) {
    return nullptr;
  }
  const DisplayRows& rows = view->Rows();
  *start = ToAtk(rows.CharOfUnit(view->SelectionStart()));
  *end = ToAtk(rows.CharOfUnit(view->SelectionEnd()));
  return GetText(text, *start, *end);  // AT-SPI tells only the offsets
}

gboolean SetSelection(AtkText* text, gint selection, gint start, gint end) {
  DrawnLongView* view = ViewOf(text);
  if (view == nullptr || selection != 0) return FALSE;
  view->Select(UnitAt(*view, start), UnitAt(*view, end));
  return TRUE;
}

gboolean AddSelection(AtkText* text, gint start, gint end) {
  return GetNSelections(text) == 0 && SetSelection(text, 0, start, end);
}

gboolean RemoveSelection(AtkText* text, gint selection) {
  DrawnLongView* view = ViewOf(text);
  if (view == nullptr || selection != 0) return FALSE;
  view->MoveCaret(view->Caret(), false);
  return TRUE;
}

AtkAttributeSet* GetDefaultAttributes(AtkText* text) {
  const DrawnLongView* view = ViewOf(text);
  return view == nullptr ? nullptr : TextAttributesOf(view->Area());
}

// The whole notice is one run in the default attributes, so a run holds
// nothing of its own. Screen readers split what they speak at the run's ends:
// an empty run would leave them nothing to say.
AtkAttributeSet* GetRunAttributes(AtkText* text, gint, gint* start, gint* end) {
  const DrawnLongView* view = ViewOf(text);
  *start = 0;
  *end = view == nullptr ? 0 : ToAtk(view->Rows().CharCount());
  return nullptr;
}

}  // namespace
}  // namespace zprava

struct ZpravaDrawnLongViewAccessible {
  GtkWidgetAccessible parent_instance;
};
struct ZpravaDrawnLongViewAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

static void zprava_drawn_long_view_accessible_text_init(AtkTextIface* iface) {
  using namespace zprava;
  iface->get_text = Guarded<GetText>;
  iface->get_text_at_offset = Guarded<GetTextAtOffset>;
  iface->get_character_at_offset = Guarded<GetCharacterAtOffset>;
  iface->get_character_count = Guarded<GetCharacterCount>;
  iface->get_caret_offset = Guarded<GetCaretOffset>;
  iface->set_caret_offset = Guarded<SetCaretOffset>;
  iface->get_n_selections = Guarded<GetNSelections>;
  iface->get_selection = Guarded<GetSelection>;
  iface->set_selection = Guarded<SetSelection>;
  iface->add_selection = Guarded<AddSelection>;
  iface->remove_selection = Guarded<RemoveSelection>;
  iface->get_character_extents = Guarded<GetCharacterExtents>;
  iface->get_range_extents = Guarded<GetRangeExtents>;
  iface->get_offset_at_point = Guarded<GetOffsetAtPoint, -1>;
  iface->get_run_attributes = Guarded<GetRunAttributes>;
  iface->get_default_attributes = Guarded<GetDefaultAttributes>;
}

G_DEFINE_TYPE_WITH_CODE(ZpravaDrawnLongViewAccessible, zprava_drawn_long_view_accessible,
                        GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT,
                                              zprava_drawn_long_view_accessible_text_init))

static void zprava_drawn_long_view_accessible_initialize(AtkObject* object, gpointer data) {
  ATK_OBJECT_CLASS(zprava_drawn_long_view_accessible_parent_class)->initialize(object, data);
  object->role = ATK_ROLE_TEXT;
}

static AtkStateSet* zprava_drawn_long_view_accessible_ref_state_set(AtkObject* object) {
  AtkStateSet* states =
      ATK_OBJECT_CLASS(zprava_drawn_long_view_accessible_parent_class)->ref_state_set(object);
  atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
  atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
  return states;
}

static void zprava_drawn_long_view_accessible_class_init(
    ZpravaDrawnLongViewAccessibleClass* accessible_class) {
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(accessible_class);
  object_class->initialize = zprava_drawn_long_view_accessible_initialize;
  object_class->ref_state_set = zprava_drawn_long_view_accessible_ref_state_set;
}

static void zprava_drawn_long_view_accessible_init(ZpravaDrawnLongViewAccessible*) {}

namespace zprava {

GType DrawnLongViewAccessibleType() { return zprava_drawn_long_view_accessible_get_type(); }

void DrawnLongViewAccessibleChanged(GtkWidget* area, bool caret_moved, bool selection_changed) {
  AtkObject* accessible = gtk_widget_get_accessible(area);
  const DrawnLongView* view = DrawnLongViewOf(area);
  if (view == nullptr) return;
  // In the order a text view tells them, the caret's move first: Orca
  // then hears a selection made or dropped by a key with the caret's move,
  // names it after the key (\"page selected from cursor position\") and
  // says nothing more of the caret's new line.
  if (caret_moved) {
    g_signal_emit_by_name(accessible, "text-caret-moved",
                          ToAtk(view->Rows().CharOfUnit(view->Caret())));
  }
  if (selection_changed) g_signal_emit_by_name(accessible, "text-selection-changed");
}

}  // namespace zprava
