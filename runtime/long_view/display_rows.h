#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "long_view/character_classes.h"

namespace zprava {

// A long text cut into display rows at most `row_width` wide (in columns,
// or in the unit of the classes' widths): one per line (lines end at CR LF,
// a lone CR or a lone LF), a line wider than a row cut at its last break
// that fits (blanks hang past the edge, as in a text editor), or inside a
// word when none does, never inside a surrogate pair or between characters
// that keep together. A row holds at most four times its columns in code
// units, so that no row is long to lay out however marks pile up. A view
// shows only the rows on screen and so holds nothing per row: rows are
// found again from a start kept every so many rows.
//
// Positions are units of the text; screen readers count chars instead
// (long_view/positions.h), and CharOfUnit and UnitOfChar translate.
class DisplayRows {
 public:
  struct Row {
    std::u16string_view text;  // without its line end
    std::size_t start;
    std::size_t next;  // where the row after it starts
  };

  // `text` must outlive the rows.
  DisplayRows(std::u16string_view text, std::size_t row_width, CharacterClasses classes = {});

  std::size_t Count() const { return count_; }

  // Where row `index` (below Count()) starts, for RowAt.
  std::size_t Start(std::size_t index) const;

  // The row starting at `start`, which Start or an earlier row's `next` gave.
  Row RowAt(std::size_t start) const;

  // The index of the row that holds position `at` (the end of the text is in
  // the last row, a line end in the row it ends).
  std::size_t IndexOf(std::size_t at) const;

  // The text's chars, and the translation between chars and units. A unit
  // inside a char counts as the char's start. Counted as far as first asked
  // for, so that only a view a screen reader reads pays for it, and only for
  // as far as it reads.
  std::size_t CharCount() const;
  std::size_t CharOfUnit(std::size_t unit) const;
  std::size_t UnitOfChar(std::size_t char_index) const;

 private:
  static constexpr std::size_t kRowsPerStart = 64;
  struct Mark {
    std::size_t start;  // of every kRowsPerStart-th row
    std::size_t chars;  // characters before it, once counted
  };

  const Mark& MarkAtOrBefore(std::size_t at) const;
  std::size_t CharsBefore(std::size_t mark) const;
  struct Measured {
    std::int32_t width;
    BreakClass breaks;
  };
  Measured Measure(char32_t c) const;
  Row Ending(std::size_t start, std::size_t end) const;
  Row Overflowing(std::size_t start, std::size_t overflow, std::size_t most) const;
  std::size_t Cut(std::size_t start, std::size_t end, std::size_t overflow) const;
  std::size_t CharStartBefore(std::size_t start, std::size_t at) const;
  bool BreaksBefore(std::size_t start, std::size_t at) const;
  std::size_t CutInsideWord(std::size_t start, std::size_t limit) const;

  std::u16string_view text_;
  std::size_t row_width_;
  std::size_t most_units_;  // in a row
  CharacterClasses classes_;
  // What the cutter has asked of the classes about the characters of the
  // Basic Multilingual Plane, so that counting the rows of a long text asks
  // once a character: one code unit, one look-up. A width is negative for
  // what is not yet measured, and for line ends and surrogates, which are
  // no characters of their own; a break class is known where its width is.
  static constexpr std::size_t kTabled = 0x10000;
  std::unique_ptr<std::int32_t[]> unit_widths_;
  std::unique_ptr<BreakClass[]> unit_breaks_;
  std::size_t count_ = 0;
  mutable std::vector<Mark> marks_;
  mutable std::size_t counted_marks_ = 0;  // marks whose `chars` are counted
  mutable std::size_t chars_counted_ = 0;  // up to the end of the last counted mark's rows
};

}  // namespace zprava
