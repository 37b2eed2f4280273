// The terminal's long view laid out a screen at a time, and its rows as the
// terminal is to show them: never wider than the screen, or the terminal
// wraps a row onto the next and the page slides.
#include "terminal/paged_long_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_row.h"

namespace zprava {
namespace {

TEST(TerminalRow, FillsTabsAndNeverOutgrowsTheWidth) {
  struct Case {
    const char* what;
    std::u16string row;
    int width;
    bool latin2;
    std::string shown;
  };
  const Case cases[] = {
      {"a tab fills to its stop", u"a\tb", 10, false, "a       b"},
      {"a tab near the edge stops at the edge", u"abc\tx", 5, false, "abc  "},
      {"a tab at the edge adds nothing", u"abcde\tx", 5, false, "abcde"},
      {"a wide character fits exactly", u"abc日", 5, false, "abc日"},
      {"a wide character short of room is left out, and all after it", u"abcd日e", 5, false,
       "abcd"},
      {"blanks hanging past the edge are cut", u"abcde   ", 5, false, "abcde"},
      {"a control character is one U+FFFD", u"a\x1B[2Jb", 6, false, "a\uFFFD[2Jb"},
      {"Latin-2: a byte a character", u"Příliš žluťoučký", 10, true, "P\xF8\xEDli\xB9 \xBElu"},
      {"Latin-2: ideographs one column each", u"日本語", 2, true, "??"},
      {"Latin-2: a tab after a letter", u"ř\tx", 10, true, "\xF8       x"},
      {"no room at all", u"abc", 0, false, ""},
  };
  const OutputCharset utf8;
  const OutputCharset latin2("ISO-8859-2", ColumnWidths::kOnePerCharacter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerminalRow(c.row, c.width, c.latin2 ? latin2 : utf8), c.shown);
  }
}

// A frame as its lines, each "row:text", the cursor moves shown as where they go.
std::vector<std::string> LinesOf(const PagedLongView& view) {
  const FrameStrings strings{"<clear>", "",
                             [](int row) { return "\n" + std::to_string(row) + ":"; }};
  std::string frame = view.Frame(strings);
  EXPECT_TRUE(frame.starts_with("<clear>\n"));
  std::vector<std::string> lines;
  for (std::size_t at = frame.find('\n'); at != std::string::npos;) {
    const std::size_t next = frame.find('\n', at + 1);
    lines.push_back(frame.substr(at + 1, next == std::string::npos ? next : next - at - 1));
    at = next;
  }
  return lines;
}

TEST(PagedLongView, KeepsTheTopAndAStatusLineAroundAPage) {
  struct Case {
    const char* what;
    std::u16string top, body;
    ScreenSize size;
    std::vector<PageMove> moves;
    ScreenSize resized;  // after the moves, where it has rows
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a page down moves the body alone",
       u"T",
       u"a\nb\nc\nd\ne",
       {4, 20},
       {PageMove::kPageDown},
       {},
       {"0:T", "1:c", "2:d", "3:[ OK ]  3-4 / 5"}},
      {"a page past the end ends a full page",
       u"T",
       u"a\nb\nc\nd\ne",
       {4, 20},
       {PageMove::kPageDown, PageMove::kPageDown},
       {},
       {"0:T", "1:d", "2:e", "3:[ OK ]  4-5 / 5"}},
      {"a screen grown past the text leaves blank rows",
       u"T",
       u"a\nb\nc",
       {3, 20},
       {PageMove::kToEnd},
       {6, 20},
       {"0:T", "1:a", "2:b", "3:c", "4:", "5:[ OK ]  1-3 / 3"}},
      {"a top taller than the screen leaves the body a row",
       u"1\n2\n3\n4\n5",
       u"a\nb",
       {4, 20},
       {},
       {},
       {"0:1", "1:2", "2:a", "3:[ OK ]  1-1 / 2"}},
      {"the status line stops short of the last column",
       u"T",
       u"a\nb\nc",
       {3, 8},
       {},
       {},
       {"0:T", "1:a", "2:[ OK ] "}},
      {"a narrower screen cuts anew, keeping the first row",
       u"T",
       u"aaaa bbbb\ncccc",
       {3, 20},
       {PageMove::kRowDown},
       {3, 5},
       {"0:T", "1:cccc", "2:[ OK"}},
  };
  const OutputCharset utf8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PagedLongView view(c.top, c.body, c.size, utf8);
    for (PageMove move : c.moves) view.Move(move);
    if (c.resized.rows > 0) view.Resize(c.resized);
    EXPECT_EQ(LinesOf(view), c.lines);
  }
}

// Printed line after line, the dialog takes a line more than its rows: the
// one the cursor ends on below "[ OK ]".
TEST(PagedLongView, FitsWithTheLineBelowItsEnd) {
  const OutputCharset utf8;
  EXPECT_TRUE(PagedLongView(u"T\nH", u"a\nb", {6, 20}, utf8).Fits());
  EXPECT_FALSE(PagedLongView(u"T\nH", u"a\nb", {5, 20}, utf8).Fits());
}

// A terminal that clears each line's end needs no clear of the whole screen.
TEST(PagedLongView, ClearsLinesWhereTheTerminalCan) {
  const OutputCharset utf8;
  const PagedLongView view(u"T", u"a\nb\nc", {3, 20}, utf8);
  const FrameStrings strings{"<clear>", "<el>", [](int row) { return std::to_string(row) + ":"; }};
  EXPECT_EQ(view.Frame(strings), "0:T<el>1:a<el>2:[ OK ]  1-1 / 3<el>");
}

}  // namespace
}  // namespace zprava
