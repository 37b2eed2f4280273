#include "gtk/character_classes.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "text/display_text.h"
#include "text/unicode.h"

namespace zprava {
namespace {

// Above every code point: the keys of blocks of square characters.
constexpr char32_t kSquareBlock = 0x80000000;

bool KeepsTogetherInGtk(char32_t previous, char32_t next) {
  constexpr char32_t kZeroWidthJoiner = 0x200D;
  const bool skin_tone = next >= 0x1F3FB && next <= 0x1F3FF;
  return g_unichar_ismark(next) || g_unichar_iszerowidth(next) || previous == kZeroWidthJoiner ||
         skin_tone;
}

int ColumnsInGtk(char32_t c) {
  if (g_unichar_iszerowidth(c)) return 0;
  return g_unichar_iswide(c) ? 2 : 1;
}

BreakClass BreakClassInGtk(char32_t c) {
  switch (g_unichar_break_type(c)) {
    case G_UNICODE_BREAK_SPACE:
      return BreakClass::kSpace;
    case G_UNICODE_BREAK_ZERO_WIDTH_SPACE:
      return BreakClass::kZeroWidthSpace;
    case G_UNICODE_BREAK_AFTER:
      return BreakClass::kAfter;
    case G_UNICODE_BREAK_HYPHEN:
      return BreakClass::kHyphen;
    case G_UNICODE_BREAK_NUMERIC:
      return BreakClass::kDigit;
    case G_UNICODE_BREAK_BEFORE:
      return BreakClass::kBefore;
    case G_UNICODE_BREAK_IDEOGRAPHIC:
    case G_UNICODE_BREAK_HANGUL_L_JAMO:
    case G_UNICODE_BREAK_HANGUL_V_JAMO:
    case G_UNICODE_BREAK_HANGUL_T_JAMO:
    case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
    case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE:
    case G_UNICODE_BREAK_EMOJI_BASE:
    case G_UNICODE_BREAK_BEFORE_AND_AFTER:
      return BreakClass::kIdeograph;
    case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
    case G_UNICODE_BREAK_CLOSE_PARANTHESIS:
    case G_UNICODE_BREAK_EXCLAMATION:
    case G_UNICODE_BREAK_INFIX_SEPARATOR:
    case G_UNICODE_BREAK_SYMBOL:
    case G_UNICODE_BREAK_NON_STARTER:
    case G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER:
      return BreakClass::kClosing;
    case G_UNICODE_BREAK_OPEN_PUNCTUATION:
      return BreakClass::kOpening;
    case G_UNICODE_BREAK_NON_BREAKING_GLUE:
    case G_UNICODE_BREAK_WORD_JOINER:
    case G_UNICODE_BREAK_QUOTATION:
      return BreakClass::kGlue;
    case G_UNICODE_BREAK_COMBINING_MARK:
    case G_UNICODE_BREAK_ZERO_WIDTH_JOINER:
    case G_UNICODE_BREAK_EMOJI_MODIFIER:
      return BreakClass::kCombining;
    default:
      return BreakClass::kLetter;
  }
}

}  // namespace

CharacterClasses GtkCharacterClasses() {
  return {KeepsTogetherInGtk, ColumnsInGtk, BreakClassInGtk};
}

void FontWidths::MeasureIn(PangoContext* context) {
  font_ = FontOf(context);
  layout_.reset(pango_layout_new(context));
  known_.clear();
  column_width_ = std::max(1, Measure(U'0'));
}

// The font's description with the resolution, which together give its widths.
std::string FontWidths::FontOf(PangoContext* context) {
  char* description = pango_font_description_to_string(pango_context_get_font_description(context));
  std::string font = description;
  g_free(description);
  return font + " @" + std::to_string(pango_cairo_context_get_resolution(context));
}

// Ideographs, kana and Hangul syllables are set on squares of one size in a
// font: one measured stands for its block of 256, so that a text of
// thousands of distinct ideographs is not measured a character at a time.
int FontWidths::WidthOf(char32_t c) const {
  const bool square = g_unichar_iswide(c) && g_unichar_type(c) == G_UNICODE_OTHER_LETTER;
  const char32_t key = square ? kSquareBlock | (c >> 8) : c;
  const auto [known, added] = known_.try_emplace(key, 0);
  if (added) known->second = Measure(c);
  return known->second;
}

// As the view shows it (U+FFFD for what it cannot), with the widths the
// layout gives it: a mark or joiner none of its own.
int FontWidths::Measure(char32_t c) const {
  if (ColumnsInGtk(c) == 0) return 0;
  std::string shown;
  AppendUtf8(DisplayCodePoint(c, DisplayTarget::kDialog), shown);
  pango_layout_set_text(layout_.get(), shown.data(), static_cast<int>(shown.size()));
  int width = 0;
  pango_layout_get_size(layout_.get(), &width, nullptr);
  return std::max(0, width);
}

}  // namespace zprava
