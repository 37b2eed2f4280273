/*
 * Finds where a caret may stand in text cut into display rows, and where each key takes it.
 * NextStop steps forward over a line end or over characters drawn together; PreviousStop walks
 * forward by those same stops from the start of a row, so both directions agree on every stop.
 * Move decides where a move starts and whether the goal column survives, then Moved picks the
 * target by row, by column, by the caller's word breaks, or at an edge of the text.
 */
#include "long_view/caret.h"

#include <algorithm>

#include "text/line_end.h"
#include "text/unicode.h"

namespace zprava {

CaretRules::CaretRules(std::u16string_view text, const DisplayRows& rows, CharacterClasses classes)
    : text_(text), rows_(rows), classes_(classes) {}

std::size_t CaretRules::NextStop(std::size_t at) const {
  if (at >= text_.size()) return text_.size();
  // A CR LF is one stop, so the caret never lands between its two units.
  if (const std::size_t line_end = LineEndLength(text_, at)) return at + line_end;
  // A cluster longer than this (marks piled up without end) is stepped
  // through in parts, as rows cut it: a key press stays cheap.
  constexpr std::size_t kLongestCluster = 32;
  // The cap keeps the loop inside the text: at 10 in a 100-unit text, it stops by 42.
  const std::size_t most = std::min(text_.size(), at + kLongestCluster);
  char32_t previous = CodePointAt(text_, at).value;
  at += CodePointAt(text_, at).length;
  // Without keeps_together, one code point is one stop: a surrogate pair is still stepped over
  // whole by its length.
  while (classes_.keeps_together != nullptr && at < most && !IsLineEndUnit(text_[at])) {
    const CodePoint next = CodePointAt(text_, at);
    if (!classes_.keeps_together(previous, next.value)) break;
    previous = next.value;
    at += next.length;
  }
  return at;
}

std::size_t CaretRules::PreviousStop(std::size_t at) const {
  at = std::min(at, text_.size());
  if (at == 0) return 0;
  // Back to the row's start at most, then forward from there by stops: rows
  // are short, and start at a stop unless a cluster was too long for one.
  std::size_t stop = rows_.Start(rows_.IndexOf(at - 1));
  for (std::size_t next = NextStop(stop); next < at; next = NextStop(next)) stop = next;
  return stop;
}

std::size_t CaretRules::StopAtOrBefore(std::size_t at) const {
  at = std::min(at, text_.size());
  const std::size_t before = PreviousStop(at);
  // A position already on a stop is kept; one inside a cluster or a CR LF falls back to the stop
  // before it.
  return at == 0 || NextStop(before) == at ? at : before;
}

std::size_t CaretRules::RowEndStop(const DisplayRows::Row& row) const {
  const std::size_t end = row.start + row.text.size();
  // No line end lies between `end` and `next` here, and `end` belongs to the next row, so the
  // row's own last stop is one earlier, never before its start.
  const bool wraps_on = row.next == end && end < text_.size();
  return wraps_on ? std::max(row.start, PreviousStop(end)) : end;
}

std::size_t CaretRules::ColumnOf(std::size_t at) const {
  at = std::min(at, text_.size());
  std::size_t columns = 0;
  for (std::size_t unit = rows_.Start(rows_.IndexOf(at)); unit < at;) {
    const CodePoint c = CodePointAt(text_, unit);
    columns += classes_.WidthOf(c.value);
    unit += c.length;
  }
  return columns;
}

std::size_t CaretRules::StopAtColumn(std::size_t index, std::size_t column) const {
  const DisplayRows::Row row = rows_.RowAt(rows_.Start(index));
  const std::size_t end = RowEndStop(row);
  std::size_t stop = row.start;
  std::size_t columns = 0;
  while (stop < end) {
    const std::size_t next = NextStop(stop);
    std::size_t width = 0;
    for (std::size_t unit = stop; unit < next;) {
      const CodePoint c = CodePointAt(text_, unit);
      width += classes_.WidthOf(c.value);
      unit += c.length;
    }
    // With column 3 and stops of widths 1, 1 and 2, the third would reach 4, so the caret stays
    // after the second.
    if (columns + width > column) break;
    columns += width;
    stop = next;
  }
  return std::min(stop, end);
}

Selection CaretRules::Move(const Selection& selection, CaretMove move, bool extend,
                           std::size_t page_rows, const FindBreaks& breaks_around) const {
  const bool forward = move == CaretMove::kCharForward || move == CaretMove::kWordForward ||
                       move == CaretMove::kRowDown || move == CaretMove::kPageDown ||
                       move == CaretMove::kRowEnd || move == CaretMove::kTextEnd;
  const bool vertical = move == CaretMove::kRowUp || move == CaretMove::kRowDown ||
                        move == CaretMove::kPageUp || move == CaretMove::kPageDown;
  const bool drops_selection = !extend && !selection.Empty();
  // With anchor 5 and caret 2, a forward move that drops the selection starts from 5, and a
  // backward one from 2.
  const std::size_t from = !drops_selection ? selection.caret
                           : forward        ? selection.End()
                                            : selection.Start();
  // Any move but Up or Down forgets the goal column, so the next vertical move measures afresh.
  std::optional<std::size_t> goal = vertical ? selection.goal_column : std::nullopt;
  const bool to_edge =
      drops_selection && (move == CaretMove::kCharBack || move == CaretMove::kCharForward);
  // Left or Right over a selection only collapses it to the edge found above.
  const std::size_t to = to_edge ? from : Moved(from, move, page_rows, goal, breaks_around);
  return {extend ? selection.anchor : to, to, vertical ? goal : std::nullopt};
}

std::size_t CaretRules::Moved(std::size_t from, CaretMove move, std::size_t page_rows,
                              std::optional<std::size_t>& goal_column,
                              const FindBreaks& breaks_around) const {
  const std::size_t row = rows_.IndexOf(from);
  const std::size_t last = rows_.Count() - 1;
  auto in_row = [&](std::size_t index) {
    // The goal is measured once, from where the first vertical move starts, and written back
    // through the reference so that Move returns it for the next key.
    if (!goal_column) goal_column = ColumnOf(from);
    return StopAtColumn(index, *goal_column);
  };
  switch (move) {
    case CaretMove::kCharBack:
      return PreviousStop(from);
    case CaretMove::kCharForward:
      return NextStop(from);
    case CaretMove::kWordBack:
      return PreviousEdge(breaks_around(from), from, TextBreaks::kWordStart);
    case CaretMove::kWordForward:
      return NextEdge(breaks_around(from), from, TextBreaks::kWordEnd);
    case CaretMove::kRowUp:
      // Up from the first row goes to the text's start, and Down from the last row to its end.
      return row == 0 ? 0 : in_row(row - 1);
    case CaretMove::kRowDown:
      return row == last ? text_.size() : in_row(row + 1);
    case CaretMove::kPageUp:
      // Clamped so that a page above the first row lands in row 0 rather than wrapping below zero.
      return in_row(row - std::min(row, page_rows));
    case CaretMove::kPageDown:
      return in_row(std::min(last, row + page_rows));
    case CaretMove::kRowStart:
      return rows_.Start(row);
    case CaretMove::kRowEnd:
      return RowEndStop(rows_.RowAt(rows_.Start(row)));
    case CaretMove::kTextStart:
      return 0;
    case CaretMove::kTextEnd:
      return text_.size();
  }
  return from;
}

TextSpan CaretRules::LineAround(std::size_t at) const {
  at = std::min(at, text_.size());
  std::size_t from = at;
  while (from > 0 && !IsLineEndUnit(text_[from - 1])) --from;
  std::size_t to = at;
  while (to < text_.size() && !IsLineEndUnit(text_[to])) ++to;
  return {from, to + LineEndLength(text_, to)};
}

}  // namespace zprava
