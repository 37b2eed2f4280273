#pragma once

#include <string>
#include <string_view>

#include "terminal/output_charset.h"

namespace zprava {

// A row as the terminal is to show it: plain text in `charset`, each tab
// filled to its stop with blanks, and never wider than `width` columns as
// the terminal counts them in that set, so that the terminal never wraps a
// row onto the next line. What does not fit (blanks hanging past the edge,
// a wide character at the last column) is left out.
std::string TerminalRow(std::u16string_view row, int width, const OutputCharset& charset);

}  // namespace zprava
