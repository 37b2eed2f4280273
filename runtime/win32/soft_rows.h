#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zprava {

// What the system tells of one unit of a stretch of text, measured from the
// stretch's start in the control's font.
struct MeasuredUnit {
  int right = 0;                // the pen's place after the unit, in pixels
  bool may_start_row = false;   // the line-breaking rules allow a row to start here
  bool starts_cluster = false;  // a caret may stand before it
};

// Measures a stretch of a line, one entry per code unit.
using MeasureStretch = std::function<std::vector<MeasuredUnit>(std::u16string_view)>;

// Whether a row, measured alone, fits the width.
using RowFits = std::function<bool(std::u16string_view)>;

// Display text (CR LF line ends) with a soft line end, CR CR LF, wherever a
// line is cut into rows, as an edit control takes rows it is not to wrap
// itself; `cuts` are the display text's units at which they stand, rising.
struct SoftRows {
  std::u16string text;
  std::vector<std::size_t> cuts;
};

// Cuts each line of `display` into rows no wider than `width` pixels, the
// blanks they end with included (the control wraps a row whose blanks pass
// its edge once more), each at the last place the rules allow within the
// width, or after the last
// cluster that fits where a word is wider than the row, or after the first
// cluster where even that is too wide. A row holds at most
// `most_row_units`, so that marks piled on one letter never make a row long
// to lay out.
SoftRows CutIntoRows(std::u16string_view display, int width, const MeasureStretch& measure,
                     const RowFits& fits, std::size_t guess_row_units,
                     std::size_t most_row_units = 1024);

// Between units of the control's text (with the soft line ends) and of the
// display text. A unit inside a soft line end counts as the row end before
// it; a display unit at a cut is the start of the row after it.
std::size_t DisplayUnitOfControlUnit(const std::vector<std::size_t>& cuts,
                                     std::size_t control_unit);
std::size_t ControlUnitOfDisplayUnit(const std::vector<std::size_t>& cuts,
                                     std::size_t display_unit);

}  // namespace zprava
