// The terminal dialog's text in the character set of the user's regional settings.
#include "terminal/output_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "all_rows.h"
#include "long_view/display_rows.h"
#include "regional_settings.h"
#include "text/unicode.h"

namespace zprava {
namespace {

// What a set cannot hold is one "?" per character, whatever its length in
// UTF-8, and never takes a neighbour with it.
TEST(OutputCharset, WritesEachCharacterInTheSetOrAsOneQuestionMark) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string utf8_set, latin2, windows_1250, ascii;
  };
  const Case cases[] = {
      {"Czech letters", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň",
       "P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2",
       "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2", "P??li? ?lu?ou?k? k??"},
      {"the euro sign, in Windows-1250 alone", "5 €.", "5 €.", "5 ?.", "5 \x80.", "5 ?."},
      {"ideographs", "a日本b", "a日本b", "a??b", "a??b", "a??b"},
      {"a combining mark after its letter", "e\u0301ě", "e\u0301ě", "e?\xEC", "e?\xEC", "e??"},
      {"a character outside the first plane", "x😀y", "x😀y", "x?y", "x?y", "x?y"},
      {"control characters as shown", "a\uFFFD\uFFFD\uFFFDb\tc\n", "a\uFFFD\uFFFD\uFFFDb\tc\n",
       "a???b\tc\n", "a???b\tc\n", "a???b\tc\n"},
      {"nothing", "", "", "", "", ""},
  };
  const OutputCharset utf8("UTF-8", ColumnWidths::kCLibrary);
  const OutputCharset latin2("ISO-8859-2", ColumnWidths::kOnePerCharacter);
  const OutputCharset windows_1250("CP1250", ColumnWidths::kOnePerCharacter);
  const OutputCharset ascii("ANSI_X3.4-1968", ColumnWidths::kOnePerCharacter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8.FromUtf8(c.utf8), c.utf8_set);
    EXPECT_EQ(latin2.FromUtf8(c.utf8), c.latin2);
    EXPECT_EQ(windows_1250.FromUtf8(c.utf8), c.windows_1250);
    EXPECT_EQ(ascii.FromUtf8(c.utf8), c.ascii);
  }
}

// What iconv makes of one character alone, "?" where it fails.
std::string IconvAlone(const char* codeset, const std::string& utf8) {
  const Iconv converter(codeset, "UTF-8");
  char* from = const_cast<char*>(utf8.data());
  std::size_t from_left = utf8.size();
  char out[16];
  char* to = out;
  std::size_t room = sizeof out;
  if (::iconv(converter.get(), &from, &from_left, &to, &room) == static_cast<std::size_t>(-1)) {
    return "?";
  }
  return std::string(out, to);
}

// Every character of the first plane, and one beyond, as iconv converts it.
TEST(OutputCharset, WritesEveryCharacterAsIconvDoes) {
  for (const char* codeset : {"ISO-8859-2", "CP1250", "ANSI_X3.4-1968", "EUC-KR"}) {
    SCOPED_TRACE(codeset);
    const OutputCharset charset(codeset, ColumnWidths::kOnePerCharacter);
    std::string text, expected;
    for (char32_t c = 1; c <= 0x10000; ++c) {
      if (IsHighSurrogate(c) || IsLowSurrogate(c)) continue;
      std::string utf8;
      AppendUtf8(c, utf8);
      text += utf8;
      expected += IconvAlone(codeset, utf8);
    }
    EXPECT_TRUE(charset.FromUtf8(text) == expected);
  }
}

// In a set of more bytes a character the text may outgrow its UTF-8.
TEST(OutputCharset, WritesASetOfSeveralBytesACharacterWhole) {
  const OutputCharset korean("EUC-KR", ColumnWidths::kCLibrary);
  std::string text, expected;
  for (int i = 0; i < 1000; ++i) {
    text += "日ř本\uFFFD\uFFFD";
    expected += "\xEC\xED?\xDC\xE2??";
  }
  EXPECT_EQ(korean.FromUtf8(text), expected);
}

TEST(OutputCharset, FollowsTheRegionalSettings) {
  struct Case {
    const char* settings;
    std::string written;  // of "ř日"
    int columns;          // of "日本"
  };
  const Case cases[] = {
      // C keeps UTF-8 and its widths (see OfUserSettings).
      {"C", "ř日", 4},
      {"POSIX", "ř日", 4},
      {"C.UTF-8", "ř日", 4},
      {"cs_CZ.UTF-8", "ř日", 4},
      {"cs_CZ.ISO-8859-2", "\xF8?", 2},
  };
  for (const Case& c : cases) {
    const ScopedRegionalSettings regional(c.settings);
    if (!regional.available()) {
      ADD_FAILURE() << c.settings << " is missing: tools/deps test generates it";
      continue;
    }
    SCOPED_TRACE(c.settings);
    const OutputCharset charset = OutputCharset::OfUserSettings();
    EXPECT_EQ(charset.FromUtf8("ř日"), c.written);
    const CharacterClasses classes = charset.Classes();
    EXPECT_EQ(classes.columns(U'日') + classes.columns(U'本'), c.columns);
  }
}

// A set iconv cannot convert to must not cost the notice.
TEST(OutputCharset, WritesUtf8WhereTheSetCannotBeHad) {
  const OutputCharset charset("NO-SUCH-SET", ColumnWidths::kOnePerCharacter);
  EXPECT_EQ(charset.FromUtf8("ř日"), "ř日");
  EXPECT_EQ(AllRows(DisplayRows(u"日本語の日本", 10, charset.Classes())),
            (std::vector<std::u16string>{u"日本語の日", u"本"}));
}

// One column a character of a set of single bytes, a "?" included, so that
// the rows are as wide as the terminal draws them.
TEST(OutputCharset, RowsOfASetOfSingleBytesCountOneColumnEach) {
  const OutputCharset latin2("ISO-8859-2", ColumnWidths::kOnePerCharacter);
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> rows;  // of at most ten columns
  };
  const Case cases[] = {
      {"Czech letters", u"Příliš_žluťoučký", {u"Příliš_žlu", u"ťoučký"}},
      {"ideographs", u"日本語の日本語の日本語", {u"日本語の日本語の日本", u"語"}},
      {"a mark apart from its letter", u"abcdefghie\u0301", {u"abcdefghie", u"\u0301"}},
      {"a tab at its widest", u"a\tb\tc", {u"a\t", u"b\tc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AllRows(DisplayRows(c.text, 10, latin2.Classes())), c.rows);
  }
}

}  // namespace
}  // namespace zprava
