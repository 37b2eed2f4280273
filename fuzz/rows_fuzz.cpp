// Display rows and the translation between positions and characters: random
// text cut into rows of random width, with and without character classes,
// asked about positions in random order, each answer checked against the
// rows walked one by one and against characters counted the plain way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_text.h"
#include "long_view/display_rows.h"

namespace {

using fuzz_text::Require;
using zprava::DisplayRows;

// Rows are cut in a single pass and found again from a start kept every 64
// rows: rows of up to 15 columns over a few hundred units make several kept
// starts, and more only repeat the same at a higher cost a run.
constexpr std::size_t kMostBytes = 1024;

// How rows are measured: by code points alone, by the classes' columns,
// or by the classes with proportional widths.
enum class Measure { kPlain, kColumns, kWidths };

struct Setting {
  std::size_t row_width;
  Measure measure;
  std::vector<std::size_t> queries;  // positions or character offsets, to be asked first
};

Setting SettingFrom(fuzz_text::ByteStream& bytes) {
  const std::size_t width = bytes.Next() % 16U;
  const auto measure = static_cast<Measure>(bytes.Next() % 3U);
  Setting setting{measure == Measure::kWidths ? 3 * width : width, measure, {}};
  for (std::size_t count = bytes.Next() % 16U; count > 0; --count) {
    setting.queries.push_back(bytes.NextUnit());
  }
  return setting;
}

const fuzz_text::ProportionalWidths kWidths;

zprava::CharacterClasses ClassesFor(Measure measure) {
  if (measure == Measure::kPlain) return {};
  zprava::CharacterClasses classes = fuzz_text::kClasses;
  if (measure == Measure::kWidths) classes.widths = &kWidths;
  return classes;
}

// The width of the text, its blanks at the end left out: they hang past the
// row's edge.
std::size_t DrawnWidth(std::u16string_view text, const zprava::CharacterClasses& classes) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && fuzz_text::IsLow(text[at]) && fuzz_text::IsHigh(text[at - 1])) continue;
    width += classes.WidthOf(fuzz_text::CodePointFrom(text, at));
  }
  return width;
}

bool InsidePair(std::u16string_view text, std::size_t at) {
  return fuzz_text::IsLow(text[at]) && fuzz_text::IsHigh(text[at - 1]);
}

// Whether a line may break before `at`, after `start`, the plain way: by the
// classes of the character there and of the last one before it that is no mark.
bool BreaksBefore(std::u16string_view text, std::size_t start, std::size_t at,
                  const zprava::CharacterClasses& classes) {
  if (InsidePair(text, at)) return false;
  const zprava::BreakClass after = classes.BreakClassOf(fuzz_text::CodePointFrom(text, at));
  if (after == zprava::BreakClass::kCombining) return false;
  zprava::BreakClass before = zprava::BreakClass::kLetter;
  for (std::size_t back = start; back < at; ++back) {
    if (back > start && InsidePair(text, back)) continue;
    const zprava::BreakClass here = classes.BreakClassOf(fuzz_text::CodePointFrom(text, back));
    if (here != zprava::BreakClass::kCombining) before = here;
  }
  return zprava::BreaksBetween(before, after);
}

// Whether a row may end at `end` inside a line when no break fits: not
// between characters kept together unless every place in the row is such
// (marks piled on one letter), and never inside a surrogate pair.
bool MayCutInsideWord(std::u16string_view text, std::size_t start, std::size_t end,
                      bool with_classes) {
  auto keeps_together = [&](std::size_t at) {
    return InsidePair(text, at) ||
           (with_classes && fuzz_text::KeepsTogether(fuzz_text::CodePointBefore(text, at),
                                                     fuzz_text::CodePointFrom(text, at)));
  };
  if (!keeps_together(end)) return true;
  if (InsidePair(text, end)) return false;
  for (std::size_t at = start + 2; at < end; ++at) {
    if (!keeps_together(at)) return false;
  }
  return true;
}

// Rows tile the text, each a line's part without its line end. A row cut
// inside a line is no wider than asked (but for a lone character wider
// still), ends at its last break, or inside a word only where none fits, and
// could not have taken the next word too.
void CheckRows(const std::vector<DisplayRows::Row>& walked, std::u16string_view text,
               const Setting& setting) {
  const zprava::CharacterClasses classes = ClassesFor(setting.measure);
  const std::size_t row_width = std::max<std::size_t>(setting.row_width, 2);
  const std::size_t column = setting.measure == Measure::kWidths ? 3 : 1;
  const std::size_t most_units = 4 * std::max<std::size_t>(row_width / column, 2);
  Require(walked.front().start == 0);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    const DisplayRows::Row& row = walked[i];
    const std::size_t end = row.start + row.text.size();
    Require(row.text == text.substr(row.start, row.text.size()));
    Require(std::none_of(row.text.begin(), row.text.end(),
                         [](char16_t c) { return c == u'\r' || c == u'\n'; }));
    if (i + 1 < walked.size()) Require(walked[i + 1].start == row.next);
    const std::size_t line_end = row.next - end;
    // A line end right after a row belongs to it, never to an empty row of its own.
    Require(line_end == fuzz_text::LineEndAt(text, end));
    if (line_end != 0 || row.next == text.size()) continue;
    // Cut inside a line.
    Require(!row.text.empty());
    Require(row.text.size() <= most_units + 1);
    const std::size_t first = InsidePair(text, row.start + 1) ? 2 : 1;
    Require(DrawnWidth(row.text, classes) <= row_width ||
            DrawnWidth(row.text, classes) == DrawnWidth(row.text.substr(0, first), classes));
    if (!BreaksBefore(text, row.start, end, classes)) {
      Require(MayCutInsideWord(text, row.start, end, setting.measure != Measure::kPlain));
      for (std::size_t at = row.start + 1; at < end; ++at) {
        Require(!BreaksBefore(text, row.start, at, classes) ||
                DrawnWidth(text.substr(row.start, at - row.start), classes) > row_width);
      }
      continue;
    }
    // The next word would not have fitted.
    for (std::size_t at = end + 1; at < text.size() && !fuzz_text::LineEndAt(text, at); ++at) {
      if (!BreaksBefore(text, row.start, at, classes)) continue;
      Require(DrawnWidth(text.substr(row.start, at - row.start), classes) > row_width ||
              at - row.start > most_units);
      break;
    }
  }
}

// The index of the row holding `at`: the last row that starts at or before it.
std::size_t RowIndexOf(const std::vector<DisplayRows::Row>& walked, std::size_t at) {
  const auto after = std::upper_bound(
      walked.begin(), walked.end(), at,
      [](std::size_t value, const DisplayRows::Row& row) { return value < row.start; });
  return static_cast<std::size_t>(after - walked.begin()) - 1;
}

struct Model {
  std::u16string_view text;
  std::vector<DisplayRows::Row> walked;
  std::vector<std::size_t> starts;  // of every character, and the text's end
};

void CheckPosition(const DisplayRows& rows, const Model& model, std::size_t at) {
  const std::size_t chars = model.starts.size() - 1;
  Require(rows.CharOfUnit(at) ==
          fuzz_text::CharacterOf(model.starts, std::min(at, model.text.size())));
  if (at <= model.text.size()) Require(rows.IndexOf(at) == RowIndexOf(model.walked, at));
  const std::size_t char_offset = at % (chars + 2);
  Require(rows.UnitOfChar(char_offset) == model.starts[std::min(char_offset, chars)]);
  const std::size_t index = at % model.walked.size();
  Require(rows.Start(index) == model.walked[index].start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_text::ByteStream bytes(data, std::min(size, kMostBytes));
  const Setting setting = SettingFrom(bytes);
  const std::u16string text = fuzz_text::TextFrom(bytes);
  const DisplayRows rows(text, setting.row_width, ClassesFor(setting.measure));
  Model model{text, fuzz_text::WalkRows(rows, text), fuzz_text::CharStarts(text)};
  Require(rows.Count() == model.walked.size());
  CheckRows(model.walked, text, setting);
  // Characters are counted only as far as asked: first where the input
  // says, in its order, then along the whole text.
  for (const std::size_t at : setting.queries) CheckPosition(rows, model, at % (text.size() + 4));
  Require(rows.CharCount() == model.starts.size() - 1);
  const std::size_t step = std::max<std::size_t>(1, text.size() / 8);
  for (std::size_t at = 0; at <= text.size() + 1; at += step) CheckPosition(rows, model, at);
  return 0;
}
