// Cutting a long notice into the long view's rows, as the view does when it
// opens and again when its width changes: every row of 100 MB of text,
// measured in a font as Pango gives it (Sans 11 at 96 dpi, or 1.6 times that).
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <map>
#include <string>

#include "gtk/character_classes.h"
#include "long_view/display_rows.h"

namespace {

constexpr std::size_t kUnits = 50'000'000;  // 100 MB of UTF-16

enum class Shape { kCzechParagraphs, kShortLines, kIdeographs };

std::u16string Unit(Shape shape) {
  switch (shape) {
    case Shape::kCzechParagraphs: {
      std::u16string paragraph;
      const char16_t* words[] = {u"připomínky", u"k",        u"rozpočtu", u"odevzdejte",
                                 u"do",         u"zítřejší", u"porady",   u"v",
                                 u"zasedací",   u"místnosti"};
      for (int i = 0; i < 60; ++i) paragraph += std::u16string(words[i % 10]) + u" ";
      return paragraph + u"\r\n";
    }
    case Shape::kShortLines:
      return u"Řádek 12345, Příliš žluťoučký kůň úpěl ďábelské ódy\r\n";
    case Shape::kIdeographs:
      return u"日本語の文章です。これは、長い段落の試験です。中文文本，没有空格。\r\n";
  }
  return {};
}

const std::u16string& Text(Shape shape) {
  static std::map<Shape, std::u16string> cache;
  std::u16string& text = cache[shape];
  if (text.empty()) {
    const std::u16string unit = Unit(shape);
    text.reserve(kUnits + unit.size());
    while (text.size() < kUnits) text += unit;
  }
  return text;
}

void CutRows(benchmark::State& state) {
  const std::u16string& text = Text(static_cast<Shape>(state.range(0)));
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoFontDescription* font = pango_font_description_from_string("Sans 11");
  pango_context_set_font_description(context, font);
  pango_cairo_context_set_resolution(context, 96.0 * static_cast<double>(state.range(1)) / 10);
  const zprava::FontWidths widths(context);
  zprava::CharacterClasses classes = zprava::GtkCharacterClasses();
  classes.widths = &widths;
  std::size_t width = 700;  // pixels, a new one each time as when the view changes width
  for (auto _ : state) {
    const zprava::DisplayRows rows(text, width * PANGO_SCALE, classes);
    benchmark::DoNotOptimize(rows.Count());
    width = width == 700 ? 900 : 700;
  }
  pango_font_description_free(font);
  g_object_unref(context);
}
BENCHMARK(CutRows)
    ->ArgsProduct({{0, 1, 2}, {10, 16}})
    ->ArgNames({"shape", "scale10"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
