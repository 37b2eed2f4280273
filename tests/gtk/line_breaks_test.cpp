// Where rows may break in the long view, beside where Pango itself would
// break a line of the same text.
#include "long_view/line_breaks.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>
#include <vector>

#include "gtk/character_classes.h"

namespace zprava {
namespace {

// Asks Pango, with Czech as the language, for one log attribute per character plus one for the end
// of the text, then keeps only the per-character is_line_break flags, so the result has exactly
// one entry per character and true means a line may break before it.
std::vector<bool> PangoBreaks(const std::string& utf8) {
  const auto chars = static_cast<std::size_t>(g_utf8_strlen(utf8.data(), -1));
  std::vector<PangoLogAttr> attrs(chars + 1);
  pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1,
                      pango_language_from_string("cs"), attrs.data(),
                      static_cast<int>(attrs.size()));
  std::vector<bool> breaks;
  for (std::size_t i = 0; i < chars; ++i) breaks.push_back(attrs[i].is_line_break);
  return breaks;
}

std::vector<bool> RowBreaks(const std::string& utf8) {
  const CharacterClasses classes = GtkCharacterClasses();
  std::vector<bool> breaks;
  BreakClass before = BreakClass::kGlue;
  for (const char* at = utf8.data(); *at != '\0'; at = g_utf8_next_char(at)) {
    const BreakClass now = classes.break_class(g_utf8_get_char(at));
    // The first character never starts a break because nothing comes before it, so BreaksBetween
    // is only asked from the second character on.
    breaks.push_back(!breaks.empty() && BreaksBetween(before, now));
    // A combining mark leaves the remembered class alone, so "e" plus an accent is judged by the
    // "e" on both sides and no break can fall between a letter and its mark.
    if (now != BreakClass::kCombining) before = now;
  }
  return breaks;
}

// The text with "|" at each place a line may break.
std::string Marked(const std::string& utf8, const std::vector<bool>& breaks) {
  std::string marked;
  std::size_t i = 0;
  for (const char* at = utf8.data(); *at != '\0'; at = g_utf8_next_char(at), ++i) {
    // Both break lists hold one flag per character, so i indexes them in step with the walk; "|"
    // goes before the character a break precedes.
    if (breaks[i]) marked += '|';
    marked.append(at, static_cast<const char*>(g_utf8_next_char(at)));
  }
  return marked;
}

TEST(LineBreaks, FallWherePangoBreaksLines) {
  const char* texts[] = {
      "Dobrý den, kolegové! Porada bude zítra v 9:00 (v zasedací místnosti).",
      "Česko-slovenský slovník, e-mail a 2024-2025; ano... ne?",
      "„Přijďte,“ řekl vedoucí — a odešel.",
      "日本語の文章です。これは、テスト（試験）です。",
      "中文文本，没有空格。",
      "e\xCC\x81te\xCC\x81 a\xCC\x88 o\xCC\x88\xCC\x81 konec",
      "שלום עולם, مرحبا بالعالم",
      "Tab\tpo\ttabulátoru a\xC2\xA0nezlomitelná mezera",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Comparing the marked strings rather than the flag vectors makes a failure show the text with
    // each break in place.
    EXPECT_EQ(Marked(text, RowBreaks(text)), Marked(text, PangoBreaks(text)));
  }
}

}  // namespace
}  // namespace zprava
