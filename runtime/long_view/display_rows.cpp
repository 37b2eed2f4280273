#include "long_view/display_rows.h"

#include <algorithm>
#include <cstring>

#include "long_view/positions.h"
#include "text/line_end.h"
#include "text/unicode.h"

namespace zprava {

namespace {

std::size_t MostUnits(std::size_t row_width, const CharacterClasses& classes) {
  const std::size_t column =
      classes.widths == nullptr ? 1 : std::max(1, classes.widths->ColumnWidth());
  return 4 * std::max<std::size_t>(row_width / column, 2);
}

}  // namespace

DisplayRows::DisplayRows(std::u16string_view text, std::size_t row_width, CharacterClasses classes)
    : text_(text),
      row_width_(std::max<std::size_t>(row_width, 2)),
      most_units_(MostUnits(row_width_, classes)),
      classes_(classes),
      unit_widths_(std::make_unique_for_overwrite<std::int32_t[]>(kTabled)),
      unit_breaks_(std::make_unique_for_overwrite<BreakClass[]>(kTabled)) {
  std::memset(unit_widths_.get(), 0xFF, kTabled * sizeof(std::int32_t));  // all -1
  // The last row is the one that reaches the end of the text without a line
  // end: text ending in a line end has an empty row after it, as an editor shows.
  std::size_t start = 0;
  for (;;) {
    if (count_ % kRowsPerStart == 0) marks_.push_back({start, 0});
    ++count_;
    const Row row = RowAt(start);
    if (row.next == text_.size() && row.text.data() + row.text.size() == text_.data() + row.next) {
      break;
    }
    start = row.next;
  }
}

std::size_t DisplayRows::Start(std::size_t index) const {
  std::size_t start = marks_[index / kRowsPerStart].start;
  for (std::size_t skip = index % kRowsPerStart; skip > 0; --skip) start = RowAt(start).next;
  return start;
}

DisplayRows::Measured DisplayRows::Measure(char32_t c) const {
  const bool tabled = c < kTabled && !IsLineEndUnit(c) && !IsHighSurrogate(c) && !IsLowSurrogate(c);
  if (!tabled) return {static_cast<std::int32_t>(classes_.WidthOf(c)), classes_.BreakClassOf(c)};
  if (unit_widths_[c] < 0) {
    unit_widths_[c] = static_cast<std::int32_t>(classes_.WidthOf(c));
    unit_breaks_[c] = classes_.BreakClassOf(c);
  }
  return {unit_widths_[c], unit_breaks_[c]};
}

// Forward, only adding widths, one look-up a code unit: walking from row to
// row is what a long text costs. Where a row overflows, its last break is
// looked for backward from there, a word or so.
DisplayRows::Row DisplayRows::RowAt(std::size_t start) const {
  const std::size_t most = std::min(text_.size(), start + most_units_);
  std::size_t width = 0;
  std::size_t at = start;
  const std::int32_t* widths = unit_widths_.get();
  const char16_t* units = text_.data();
  while (at < most) {
    // Four units at a time while all are measured characters of their own
    // and fit: most of the text, in a quarter of the branches.
    while (at + 4 <= most) {
      const std::int32_t a = widths[units[at]], b = widths[units[at + 1]];
      const std::int32_t c = widths[units[at + 2]], d = widths[units[at + 3]];
      if ((a | b | c | d) < 0) break;
      const std::size_t four = static_cast<std::size_t>(a) + static_cast<std::size_t>(b) +
                               static_cast<std::size_t>(c) + static_cast<std::size_t>(d);
      if (width + four > row_width_) break;
      width += four;
      at += 4;
    }
    if (at == most) break;
    const char16_t unit = units[at];
    std::int32_t unit_width = widths[unit];
    std::size_t length = 1;
    if (unit_width < 0) {  // a line end, a surrogate, or not yet measured
      if (IsLineEndUnit(unit)) {
        return {text_.substr(start, at - start), start, at + LineEndLength(text_, at)};
      }
      const CodePoint c = CodePointAt(text_, at);
      length = c.length;
      unit_width = Measure(c.value).width;
    }
    width += static_cast<std::size_t>(unit_width);
    if (width > row_width_ && at > start) return Overflowing(start, at, most);
    at += length;
  }
  return Ending(start, at);
}

// The row from `start` to `end`, where it reaches the end of the text or
// the most units a row holds.
DisplayRows::Row DisplayRows::Ending(std::size_t start, std::size_t end) const {
  if (end == text_.size()) return {text_.substr(start), start, end};
  // A line end right after the most a row holds belongs to that row.
  if (const std::size_t line_end = LineEndLength(text_, end)) {
    return {text_.substr(start, end - start), start, end + line_end};
  }
  const std::size_t cut = Cut(start, end, end);
  return {text_.substr(start, cut - start), start, cut};
}

// The row from `start` when the character at `overflow` does not fit. Blanks
// hang past the edge, as in a text editor: the row ends after them.
DisplayRows::Row DisplayRows::Overflowing(std::size_t start, std::size_t overflow,
                                          std::size_t most) const {
  std::size_t end = overflow;
  while (end < most && Measure(text_[end]).breaks == BreakClass::kSpace) ++end;
  if (end > overflow && (end == text_.size() || IsLineEndUnit(text_[end]))) {
    return Ending(start, end);
  }
  const std::size_t cut = Cut(start, end, overflow);
  return {text_.substr(start, cut - start), start, cut};
}

// The last break after `start` and at most at `end`, or as much of the word
// before `overflow` as fits when there is none.
std::size_t DisplayRows::Cut(std::size_t start, std::size_t end, std::size_t overflow) const {
  // One class looked up a character, going back; a mark before a place
  // sends it to the slower look that finds the character the mark is on.
  BreakClass after = Measure(CodePointAt(text_, end).value).breaks;
  for (std::size_t at = end; at > start;) {
    const std::size_t before_at = CharStartBefore(start, at);
    const BreakClass before = Measure(CodePointAt(text_, before_at).value).breaks;
    if (after != BreakClass::kCombining) {
      if (before == BreakClass::kCombining ? BreaksBefore(start, at)
                                           : BreaksBetween(before, after)) {
        return at;
      }
    }
    after = before;
    at = before_at;
  }
  return CutInsideWord(start, overflow);
}

std::size_t DisplayRows::CharStartBefore(std::size_t start, std::size_t at) const {
  const bool pair =
      at >= start + 2 && IsLowSurrogate(text_[at - 1]) && IsHighSurrogate(text_[at - 2]);
  return pair ? at - 2 : at - 1;
}

// Whether a row may break before the character at `at`, after `start`:
// marks take the class of the character they follow.
bool DisplayRows::BreaksBefore(std::size_t start, std::size_t at) const {
  const BreakClass after = Measure(CodePointAt(text_, at).value).breaks;
  if (after == BreakClass::kCombining) return false;
  BreakClass before = BreakClass::kCombining;
  for (std::size_t back = at; back > start && before == BreakClass::kCombining;) {
    back = CharStartBefore(start, back);
    before = Measure(CodePointAt(text_, back).value).breaks;
  }
  return BreaksBetween(before == BreakClass::kCombining ? BreakClass::kLetter : before, after);
}

// As late as possible, but never inside a surrogate pair or a cluster. A
// row that is one cluster from end to end (marks piled on one letter) is
// cut at its limit all the same: rows stay bounded whatever the text.
std::size_t DisplayRows::CutInsideWord(std::size_t start, std::size_t limit) const {
  auto keeps_together = [&](std::size_t at) {
    if (IsLowSurrogate(text_[at]) && IsHighSurrogate(text_[at - 1])) return true;
    if (classes_.keeps_together == nullptr) return false;
    std::size_t before = at - 1;
    if (before > start && IsLowSurrogate(text_[before]) && IsHighSurrogate(text_[before - 1])) {
      --before;
    }
    return classes_.keeps_together(CodePointAt(text_, before).value, CodePointAt(text_, at).value);
  };
  for (std::size_t cut = limit; cut > start + 1; --cut) {
    if (!keeps_together(cut)) return cut;
  }
  return IsLowSurrogate(text_[limit]) && IsHighSurrogate(text_[limit - 1]) ? limit - 1 : limit;
}

// Counts characters from the kept starts on as far as `mark` and returns
// the characters before it; the last one counted ends at the text's end.
std::size_t DisplayRows::CharsBefore(std::size_t mark) const {
  for (; counted_marks_ <= mark && counted_marks_ < marks_.size(); ++counted_marks_) {
    const std::size_t from = marks_[counted_marks_].start;
    const std::size_t to =
        counted_marks_ + 1 < marks_.size() ? marks_[counted_marks_ + 1].start : text_.size();
    marks_[counted_marks_].chars = chars_counted_;
    chars_counted_ += CountChars(text_.substr(from, to - from));
  }
  return mark < marks_.size() ? marks_[mark].chars : chars_counted_;
}

std::size_t DisplayRows::CharCount() const { return CharsBefore(marks_.size()); }

const DisplayRows::Mark& DisplayRows::MarkAtOrBefore(std::size_t at) const {
  const auto after =
      std::upper_bound(marks_.begin(), marks_.end(), at,
                       [](std::size_t value, const Mark& m) { return value < m.start; });
  return *(after - 1);
}

std::size_t DisplayRows::IndexOf(std::size_t at) const {
  const Mark& mark = MarkAtOrBefore(at);
  std::size_t index = static_cast<std::size_t>(&mark - marks_.data()) * kRowsPerStart;
  for (Row row = RowAt(mark.start); at >= row.next && index + 1 < count_; row = RowAt(row.next)) {
    ++index;
  }
  return index;
}

std::size_t DisplayRows::CharOfUnit(std::size_t unit) const {
  const std::size_t at = std::min(unit, text_.size());
  const Mark& mark = MarkAtOrBefore(at);
  const std::size_t before = CharsBefore(static_cast<std::size_t>(&mark - marks_.data()));
  // Up to and with the unit at `at`, so that a position inside a pair or a
  // CR LF counts as the character's start.
  const std::size_t end = std::min(at + 1, text_.size());
  return before + CountChars(text_.substr(mark.start, end - mark.start)) - (end > at ? 1 : 0);
}

std::size_t DisplayRows::UnitOfChar(std::size_t char_index) const {
  // The last kept start at or before the char, counting only as far as needed.
  std::size_t mark = 0;
  while (mark + 1 < marks_.size() && CharsBefore(mark + 1) <= char_index) ++mark;
  if (char_index >= CharsBefore(mark + 1) && mark + 1 >= marks_.size()) return text_.size();
  std::size_t at = marks_[mark].start;
  for (std::size_t chars = marks_[mark].chars; chars < char_index; ++chars) {
    at += CharLength(text_, at);
  }
  return at;
}

}  // namespace zprava
