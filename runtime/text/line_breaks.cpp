#include "text/line_breaks.h"

namespace zprava {

// The pair rules of Unicode's line breaking, in the order they apply there,
// for the classes above.
bool BreaksBetween(BreakClass before, BreakClass after) {
  using enum BreakClass;
  if (after == kCombining) return false;
  if (before == kZeroWidthSpace) return true;
  if (after == kSpace || after == kZeroWidthSpace || after == kClosing) return false;
  if (before == kGlue || before == kOpening) return false;
  if (before == kSpace) return true;
  if (after == kGlue || after == kAfter || after == kHyphen) return false;
  if (before == kBefore) return false;
  if (before == kHyphen) return after != kDigit;
  if (before == kAfter || after == kBefore) return true;
  return before == kIdeograph || after == kIdeograph;
}

BreakClass BlankBreakClass(char32_t c) {
  if (c == U' ') return BreakClass::kSpace;
  return c == U'\t' ? BreakClass::kAfter : BreakClass::kLetter;
}

}  // namespace zprava
