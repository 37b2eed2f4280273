/*
 * Break classes for when nothing is known of characters: blanks and tabs.
 */
#include "long_view/line_breaks.h"

namespace zprava {

BreakClass BlankBreakClass(char32_t c) {
  if (c == U' ') return BreakClass::kSpace;
  return c == U'\t' ? BreakClass::kAfter : BreakClass::kLetter;
}

}  // namespace zprava
