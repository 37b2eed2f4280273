#pragma once

#include <cstdint>

namespace zprava {

// Where a line may be broken, as the Unicode line-breaking rules say, in the
// few classes a row needs: enough for words in spaced scripts, characters in
// scripts without spaces, and the punctuation that keeps to a word.
enum class BreakClass : std::uint8_t {
  kLetter,          // letters and most symbols: no break between two
  kDigit,           // as a letter, and kept after a hyphen (a minus sign)
  kSpace,           // a break after a run of them, never before
  kAfter,           // tabs, dashes: a break after, never before
  kHyphen,          // as kAfter, but before a digit (a minus sign)
  kBefore,          // a break before, never after
  kIdeograph,       // CJK, kana, Hangul, emoji: a break on either side
  kClosing,         // closing punctuation, stops, commas, small kana: never a break before
  kOpening,         // opening punctuation: never a break after
  kGlue,            // no-break space, word joiner, quotation marks: never a break on either side
  kCombining,       // marks and joiners: they take the class of what they follow
  kZeroWidthSpace,  // a break after, even before a space
};

// Whether a line may break between characters of these classes (the first
// being the last that is not kCombining): the pair rules of Unicode's line
// breaking, in the order they apply there.
constexpr bool BreaksBetween(BreakClass before, BreakClass after) {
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

// The classes where nothing more is known of characters: a break after a
// blank (space or tab) alone.
BreakClass BlankBreakClass(char32_t c);

}  // namespace zprava
