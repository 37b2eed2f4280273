#pragma once

#include <cstddef>

#include "long_view/line_breaks.h"

namespace zprava {

// How wide characters are drawn, where each is a different width: Pango
// units of a view's font, say. A row is then as wide as the characters' sum.
class CharacterWidths {
 public:
  // The width of `c` drawn alone; 0 when drawn with the one before.
  virtual int WidthOf(char32_t c) const = 0;
  // The width of a column: of a digit, say. A row holds at most four times
  // as many code units as its width has columns.
  virtual int ColumnWidth() const = 0;

 protected:
  ~CharacterWidths() = default;
};

// What the toolkit knows of characters, for cutting text into rows. Without
// it (nullptr), every character takes one column, a line breaks after a
// blank alone, and only surrogate pairs and line ends are kept whole.
struct CharacterClasses {
  // Whether `next` is drawn as part of the character before it: a combining
  // mark with its letter, say.
  bool (*keeps_together)(char32_t previous, char32_t next) = nullptr;
  // Columns a character takes: 0 when drawn with the one before, 2 when wide
  // (East Asian scripts), otherwise 1.
  int (*columns)(char32_t c) = nullptr;
  // Where a line may break around a character.
  BreakClass (*break_class)(char32_t c) = nullptr;
  // When given, rows are measured by these widths instead of by columns.
  const CharacterWidths* widths = nullptr;

  // The columns `c` takes, 1 where nothing is known of characters.
  std::size_t ColumnsOf(char32_t c) const {
    return columns == nullptr ? 1 : static_cast<std::size_t>(columns(c));
  }
  // How wide `c` is in a row: by its widths where given, otherwise its columns.
  std::size_t WidthOf(char32_t c) const {
    return widths != nullptr ? static_cast<std::size_t>(widths->WidthOf(c)) : ColumnsOf(c);
  }
  BreakClass BreakClassOf(char32_t c) const {
    return break_class == nullptr ? BlankBreakClass(c) : break_class(c);
  }
};

}  // namespace zprava
