// The terminal dialog: whatever the notice holds, the terminal receives plain
// UTF-8 text with no control character but "\n" and tab; in Latin-2, the same
// text a byte a character, "?" for those Latin-2 lacks. Paged, no line of a
// frame is wider than the screen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/paged_long_view.h"
#include "terminal/terminal_dialog.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string ShowOnTerminal(const std::u16string& body, zprava::OutputCharset charset) {
  static FILE* output = std::tmpfile();
  static FILE* input = std::fopen("/dev/null", "r");
  Require(output != nullptr && input != nullptr);
  Require(::ftruncate(fileno(output), 0) == 0 && ::lseek(fileno(output), 0, SEEK_SET) == 0);
  zprava::MakeTerminalDialog(fileno(input), fileno(output), std::move(charset))
      ->Show({.caption = u"Tibrel", .header = u"Zpráva: Úterý 8.prosince 2026", .body = body});
  std::string written(static_cast<std::size_t>(::lseek(fileno(output), 0, SEEK_CUR)), '\0');
  Require(::pread(fileno(output), written.data(), written.size(), 0) ==
          static_cast<ssize_t>(written.size()));
  return written;
}

// Line breaks in a body: CR LF, a lone CR and a lone LF count once each.
std::size_t CountLineBreaks(const std::u16string& text) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++breaks;
    if (text[i] == u'\r') ++breaks;
  }
  return breaks;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Each character of `utf8` is one byte of `latin2`, the same where it is
// ASCII, and none a control character of Latin-2's own (0x80 to 0x9F), which
// a terminal may act on as it would on ESC.
void RequireOneByteACharacter(const std::string& utf8, const std::string& latin2) {
  for (const char c : latin2)
    Require(static_cast<unsigned char>(c) < 0x80 || static_cast<unsigned char>(c) > 0x9F);
  std::size_t at = 0;
  for (const char c : utf8) {
    if (!StartsCharacter(c)) continue;
    Require(at < latin2.size());
    Require(!IsAscii(c) || latin2[at] == c);
    Require(IsAscii(c) || !IsAscii(latin2[at]) || latin2[at] == '?');
    ++at;
  }
  Require(at == latin2.size());
}

bool IsPlainLatin2(unsigned char byte) {
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

// Frames of the paged view on a small screen, in Latin-2, where a byte is a
// column: every line of each is plain text no wider than the screen (the
// status line a column short), so that the terminal wraps none.
void RequirePagedFramesFit(const std::u16string& body) {
  constexpr zprava::ScreenSize kScreen{7, 11};
  static const zprava::OutputCharset latin2("ISO-8859-2", zprava::ColumnWidths::kOnePerCharacter);
  zprava::PagedLongView view(u"[?] Tibrel\nZpráva", body, kScreen, latin2);
  const zprava::FrameStrings lines{"", "\n", [](int) { return std::string(); }};
  for (const zprava::PageMove move : {zprava::PageMove::kNone, zprava::PageMove::kToEnd}) {
    view.Move(move);
    const std::string frame = view.Frame(lines);
    int rows = 0;
    for (std::size_t start = 0, end; (end = frame.find('\n', start)) != std::string::npos;
         start = end + 1, ++rows) {
      const std::string_view line = std::string_view(frame).substr(start, end - start);
      Require(line.size() <=
              static_cast<std::size_t>(kScreen.columns - (rows == kScreen.rows - 1 ? 1 : 0)));
      for (const char c : line) Require(IsPlainLatin2(static_cast<unsigned char>(c)));
    }
    Require(rows == kScreen.rows && frame.ends_with('\n'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string body(size / 2, u'\0');
  for (std::size_t i = 0; i < body.size(); ++i) {
    body[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const std::string screen = ShowOnTerminal(body, {});
  Require(screen.rfind("[?] Tibrel\nZpráva: Úterý 8.prosince 2026\n", 0) == 0);
  Require(screen.ends_with("\n[ OK ]\n"));
  std::size_t newlines = 0;
  for (const char c : screen) {
    const auto byte = static_cast<unsigned char>(c);
    Require(byte >= 0x20 || byte == '\n' || byte == '\t');
    Require(byte != 0x7F);
    newlines += byte == '\n';
  }
  Require(newlines == CountLineBreaks(body) + 4);
  RequireOneByteACharacter(
      screen, ShowOnTerminal(body, {"ISO-8859-2", zprava::ColumnWidths::kOnePerCharacter}));
  RequirePagedFramesFit(body);
  return 0;
}
