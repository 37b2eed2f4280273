// Windows onto a long text, for views that cannot hold all of it at once.
#include "long_view/text_window.h"

#include <gtest/gtest.h>

#include <string>

#include "long_view/positions.h"
#include "text/display_text.h"
#include "text/unicode.h"

namespace zprava {
namespace {

// Concatenates part times over, so Repeated(u"line\r\n", 20) is 120 units, and a count of zero
// gives an empty string.
std::u16string Repeated(std::u16string_view part, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// Walked window by window to the end and back, every text is covered by
// overlapping windows of bounded size that never split a pair or a CR LF.
TEST(TextWindow, WalksTheWholeTextInBothDirections) {
  // The window size asked for; check lets a window run to 16 + 16 / 8 = 18 units, two over the
  // request, and it needs at least one unit.
  constexpr std::size_t kUnits = 16;
  const struct {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"short", u"ab\r\ncd"},
      {"CR LF lines", Repeated(u"line\r\n", 20)},
      {"lone LF and CR", Repeated(u"ab\ncd\r", 20)},
      {"empty lines", Repeated(u"\r\n", 40)},
      {"one word", Repeated(u"w", 100)},
      {"one word of pairs, at odd offsets",
       std::u16string(u"a").append(Repeated(u"\U0001F600", 50))},
      {"pair before CR LF", Repeated(u"abcdefg\U0001F600\r\n", 12)},
      {"long lines", Repeated(u"0123456789abcdefghijklmnopqrstuvwxyz\n", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string_view text = c.text;
    // Both ends go through SplitsChar, so neither may fall between the halves of a surrogate pair
    // or between a CR and its LF.
    auto check = [&](TextSpan w) {
      EXPECT_LT(w.begin, w.end);
      EXPECT_LE(w.end - w.begin, kUnits + kUnits / 8);
      EXPECT_FALSE(SplitsChar(text, w.begin)) << w.begin;
      EXPECT_FALSE(SplitsChar(text, w.end)) << w.end;
    };
    TextSpan window = TextWindowFrom(text, 0, kUnits);
    EXPECT_EQ(window.begin, 0u);
    // The step cap ends a walk that never reaches the end instead of looping forever; the
    // comparison after the loop then fails.
    for (int step = 0; window.end < text.size() && step < 100; ++step) {
      check(window);
      // The caret at the window's end asks for the text after it.
      const TextSpan next = WindowAfterMove(text, window, WindowMove::kOn, window.end, kUnits);
      // Each next window must straddle the old end, so neighbouring windows overlap and every step
      // makes progress.
      EXPECT_LT(next.begin, window.end);
      EXPECT_GT(next.end, window.end);
      window = next;
    }
    // Walking on must land on the very window computed directly from the text's end.
    EXPECT_EQ(window, TextWindowFrom(text, text.size(), kUnits));
    EXPECT_EQ(window.end, text.size());
    // The walk back mirrors the walk on, with the kept place at the window's start, and it must
    // come home to the first window.
    for (int step = 0; window.begin > 0 && step < 100; ++step) {
      check(window);
      const TextSpan previous =
          WindowAfterMove(text, window, WindowMove::kBack, window.begin, kUnits);
      EXPECT_LT(previous.begin, window.begin);
      EXPECT_GT(previous.end, window.begin);
      window = previous;
    }
    EXPECT_EQ(window, TextWindowFrom(text, 0, kUnits));
  }
}

// In the second case the CR LFs sit at 8 and 24, so from 12 the window starts after the first one
// at 10 and ends before the second one at 24, which is 14 units. With no line end near, from 30 in
// 40 units the window is pulled back to {24, 40} to keep 16 units.
TEST(TextWindow, EndsFallAtLineEndsWhereThereAreAny) {
  const struct {
    const char* what;
    std::u16string text;
    std::size_t from;
    TextSpan window;
  } cases[] = {
      {"whole when short", u"abc\r\ndef", 5, {0, 8}},
      {"start after a line end, end before one",
       u"abcdefgh\r\nijklmnopqrstuv\r\nwxyz0123456789",
       12,
       {10, 24}},
      {"start after a lone LF", u"aaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 11, {10, 26}},
      {"no line end near: cut anywhere", Repeated(u"x", 40), 5, {5, 21}},
      {"no line end near: not inside CR LF",
       std::u16string(u"aaaaa\r\n").append(Repeated(u"x", 40)),
       6,
       {5, 21}},
      {"the last window reaches the end", Repeated(u"x", 40), 30, {24, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextSpan window = TextWindowFrom(c.text, c.from, 16);
    EXPECT_EQ(window.begin, c.window.begin);
    EXPECT_EQ(window.end, c.window.end);
  }
}

// In one long line of 64 units, windows of 16 start anywhere: a view moves
// on or back by half a window only where the place it keeps stays in view.
TEST(TextWindow, MovesOnlyWhereThePlaceKeptStaysInTheWindow) {
  // With no line ends, only the move rules decide. A move shifts the window by 8 units and is
  // refused when the kept place would fall outside it, as kept 23 below the new start 24 shows,
  // while kToEnd and kToStart ignore the kept place.
  const std::u16string text = Repeated(u"x", 64);
  const struct {
    const char* what;
    TextSpan window;
    WindowMove move;
    std::size_t kept;
    TextSpan after;
  } cases[] = {
      {"no move", {16, 32}, WindowMove::kNone, 20, {16, 32}},
      {"on by half", {16, 32}, WindowMove::kOn, 30, {24, 40}},
      {"on, kept at the new start", {16, 32}, WindowMove::kOn, 24, {24, 40}},
      {"on, kept before the new start: stays", {16, 32}, WindowMove::kOn, 23, {16, 32}},
      {"on at the text's end: stays", {48, 64}, WindowMove::kOn, 64, {48, 64}},
      {"back by half", {16, 32}, WindowMove::kBack, 17, {8, 24}},
      {"back, kept at the new end", {16, 32}, WindowMove::kBack, 24, {8, 24}},
      {"back, kept after the new end: stays", {16, 32}, WindowMove::kBack, 25, {16, 32}},
      {"back at the text's start: stays", {0, 16}, WindowMove::kBack, 0, {0, 16}},
      {"to the end, wherever the place kept", {16, 32}, WindowMove::kToEnd, 20, {48, 64}},
      {"to the start, wherever the place kept", {48, 64}, WindowMove::kToStart, 60, {0, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextSpan after = WindowAfterMove(text, c.window, c.move, c.kept, 16);
    EXPECT_EQ(after.begin, c.after.begin);
    EXPECT_EQ(after.end, c.after.end);
  }
}

// The text mixes a CR LF, a lone CR, a lone LF, a surrogate pair and a control character. For each
// offset not inside a character, the display offset must equal the length of the displayed prefix,
// and mapping back must return the offset.
TEST(TextWindow, DisplayOffsetsMatchTheDisplayText) {
  const std::u16string text = u"a\r\nb\rc\nd\U0001F600\x01";
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (SplitsChar(text, at)) continue;
    SCOPED_TRACE(at);
    const std::size_t display = ToDisplayUtf16(text.substr(0, at), DisplayTarget::kDialog).size();
    EXPECT_EQ(DisplayUnitOfUnit(text, at), display);
    EXPECT_EQ(UnitOfDisplayUnit(text, display), at);
  }
  EXPECT_EQ(UnitOfDisplayUnit(u"a\nb", 2), 1u);  // between the CR and LF shown for a lone LF
}

}  // namespace
}  // namespace zprava
