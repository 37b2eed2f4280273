#pragma once

#include "long_view/character_classes.h"

namespace zprava {

// Columns a tab may take on a terminal: as far as the next tab stop, every
// eighth column. Rows count it at its most, so that a row never outgrows the
// screen, and the row drawn (terminal_row.h) fills it to the stop with blanks.
inline constexpr int kTabColumns = 8;

// How a terminal counts the columns of the dialog's text.
enum class ColumnWidths {
  // The C library's column widths (wcwidth) of each character as it is
  // shown there (a control character as U+FFFD), a character of no width
  // keeping with the one before, as a joiner keeps what it joins. Where the
  // regional settings name a set of single bytes (C, say) the text is UTF-8
  // and so are the widths.
  kCLibrary,
  // One column a character, none kept with another: text in a set of single
  // bytes, where a character the set lacks is one "?".
  kOnePerCharacter,
};

// Character classes as a terminal shows the terminal dialog's text.
CharacterClasses TerminalCharacterClasses(ColumnWidths widths = ColumnWidths::kCLibrary);

}  // namespace zprava
