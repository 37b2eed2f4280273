/*
 * Turns one row of UTF-16 text into the bytes a terminal is sent: characters are counted in
 * columns by the charset's classes, tabs become blanks up to the next stop, and the row stops at
 * the first character that would pass `width`.
 */
#include "terminal/terminal_row.h"

#include <algorithm>

#include "terminal/terminal_character_classes.h"
#include "text/display_text.h"
#include "text/unicode.h"

namespace zprava {

std::string TerminalRow(std::u16string_view row, int width, const OutputCharset& charset) {
  const CharacterClasses classes = charset.Classes();
  std::string out;
  int column = 0;
  std::size_t shown_from = 0;
  std::size_t at = 0;
  auto flush = [&] {
    out += ToDisplayUtf8(row.substr(shown_from, at - shown_from), DisplayTarget::kTerminal);
  };
  while (at < row.size()) {
    const CodePoint c = CodePointAt(row, at);
    if (c.value == U'\t') {
      flush();
      // At column 3 with width 80 the stop is 8, giving five blanks; near the edge the stop is
      // held to `width`, so the blanks stop there.
      const int stop = std::min(width, (column / kTabColumns + 1) * kTabColumns);
      out.append(static_cast<std::size_t>(std::max(stop - column, 0)), ' ');
      column = stop;
      shown_from = at + 1;
    } else {
      const int columns = classes.columns(c.value);
      // Once a character would pass `width`, it and all after it are left out.
      if (column + columns > width) break;
      column += columns;
    }
    at += c.length;
  }
  flush();
  return std::string(charset.FromUtf8(out));
}

}  // namespace zprava
