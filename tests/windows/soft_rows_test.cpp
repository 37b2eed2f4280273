/*
 * Checks how text is cut into rows no wider than a width in pixels, using fake measurements so
 * that each expected row can be worked out by hand. CutIntoRows returns the text with CR CR LF
 * inserted at each soft cut, shown here as "|", along with the cut offsets in the uncut text; a
 * whole-row fit check can end a row earlier than the measurements alone would. The last test maps
 * offsets between the text with cuts and the text without them.
 */
#include "win32/soft_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zprava {
namespace {

// Proportional widths: i 2, m 8, a blank 3, a combining mark or the second
// half of a surrogate pair 0, anything else 5; a row may start after blanks.
std::vector<MeasuredUnit> Proportional(std::u16string_view stretch) {
  // Each unit records its right edge so far, whether a row may start there, and a third flag that
  // is false for a mark or a low surrogate, which the cases expect never to begin a row. For "aaaa
  // bbbb" the edges are 5, 10, 15, 20, 23, 28, so a width of 23 cuts after the blank.
  std::vector<MeasuredUnit> units;
  int right = 0;
  for (std::size_t at = 0; at < stretch.size(); ++at) {
    const char16_t c = stretch[at];
    const bool joins = c == u'\u0301' || (c >= 0xDC00 && c <= 0xDFFF);
    right += c == u'i' ? 2 : c == u'm' ? 8 : c == u' ' ? 3 : joins ? 0 : 5;
    units.push_back({right, at > 0 && stretch[at - 1] == u' ' && c != u' ', !joins});
  }
  return units;
}

// Accepting every row leaves the measured edges alone to decide.
bool Fits(std::u16string_view) { return true; }

// The control's text with each soft line end shown as "|".
std::u16string Shown(const SoftRows& rows) {
  std::u16string shown;
  std::u16string_view rest = rows.text;
  for (std::size_t at; (at = rest.find(u"\r\r\n")) != std::u16string_view::npos;) {
    shown.append(rest.substr(0, at)).push_back(u'|');
    rest.remove_prefix(at + 3);
  }
  return shown.append(rest);
}

TEST(CutIntoRows, CutsAtTheLastBreakWithinTheWidth) {
  struct Case {
    const char* what;
    std::u16string text;
    int width;
    std::u16string rows;
  };
  const Case cases[] = {
      {"fits", u"ab cd", 100, u"ab cd"},
      {"break exactly at the edge", u"aaaa bbbb", 23, u"aaaa |bbbb"},
      {"a word whose blank passes the edge goes down", u"aa bbb cc", 30, u"aa |bbb cc"},
      {"proportional widths", u"iiii iiii mm mm", 36, u"iiii iiii |mm mm"},
      {"word wider than the row", u"aaaaaaaaaa", 22, u"aaaa|aaaa|aa"},
      {"a letter wider than the row", u"mm", 5, u"m|m"},
      {"marks stay with their letters", u"e\u0301e\u0301e\u0301", 7, u"e\u0301|e\u0301|e\u0301"},
      {"surrogate pairs stay whole", u"\U0001F600\U0001F600", 7, u"\U0001F600|\U0001F600"},
      {"each line cut alone", u"aaaa bbbb\r\naaaa bbbb", 23, u"aaaa |bbbb\r\naaaa |bbbb"},
      {"empty lines kept", u"\r\n\r\naa", 10, u"\r\n\r\naa"},
  };
  for (const Case& c : cases) {
    // A guess of two units makes every row measured more than once.
    const SoftRows rows = CutIntoRows(c.text, c.width, Proportional, Fits, 2);
    EXPECT_EQ(Shown(rows), c.rows) << c.what;
    std::u16string without_cuts = rows.text;
    // Cuts are offsets in the uncut text, so the k-th one sits 3k units further on in rows.text;
    // erasing from the last keeps the earlier positions valid. For "aaaaaaaaaa", the cuts 4 and 8
    // lie at 4 and 11.
    for (auto cut = rows.cuts.rbegin(); cut != rows.cuts.rend(); ++cut) {
      const std::size_t at = *cut + 3 * static_cast<std::size_t>(rows.cuts.rend() - cut - 1);
      ASSERT_EQ(without_cuts.substr(at, 3), u"\r\r\n") << c.what;
      without_cuts.erase(at, 3);
    }
    EXPECT_EQ(without_cuts, c.text) << c.what;
  }
}

TEST(CutIntoRows, KeepsRowsShortWhereNothingTakesWidth) {
  const std::u16string marks = u"e" + std::u16string(40, u'\u0301') + u"e";
  // The forty marks add no width, so all 42 units fit in 100 pixels, yet with 16 passed as the
  // last argument the rows are cut every 16 units.
  const SoftRows rows = CutIntoRows(marks, 100, Proportional, Fits, 4, 16);
  EXPECT_EQ(rows.cuts, (std::vector<std::size_t>{16, 32}));
}

TEST(CutIntoRows, EndsEarlierARowWithClustersThatDoesNotFitAlone) {
  // Measured alone, each mark takes a pixel.
  const auto fits = [](std::u16string_view row) {
    int width = 0;
    for (char16_t c : row) width += c == u' ' ? 3 : c == u'\u0301' ? 1 : 5;
    return width <= 16;
  };
  // The measured edges put the first three marked letters at 15 pixels, but fits counts 18, so the
  // row ends after two of them at 12; the rest, at 15, fits.
  const SoftRows rows = CutIntoRows(u"e\u0301e\u0301e\u0301 e\u0301", 16, Proportional, fits, 8);
  EXPECT_EQ(Shown(rows), u"e\u0301e\u0301|e\u0301 e\u0301");
}

TEST(SoftLineEnds, TranslateBetweenControlAndDisplayUnits) {
  // "aaaa |bbbb |cc": cuts at display units 5 and 10.
  const std::vector<std::size_t> cuts{5, 10};
  struct Case {
    std::size_t control;
    std::size_t display;
  };
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{6, 5}, Case{7, 5}, Case{8, 5}, Case{9, 6},
                       Case{13, 10}, Case{16, 10}, Case{17, 11}, Case{19, 13}}) {
    EXPECT_EQ(DisplayUnitOfControlUnit(cuts, c.control), c.display) << c.control;
  }
  for (const Case c :
       {Case{0, 0}, Case{4, 4}, Case{8, 5}, Case{9, 6}, Case{16, 10}, Case{19, 13}}) {
    EXPECT_EQ(ControlUnitOfDisplayUnit(cuts, c.display), c.control) << c.display;
  }
}

}  // namespace
}  // namespace zprava
