#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "posix/iconv.h"
#include "terminal/terminal_character_classes.h"

namespace zprava {

// The character set the terminal dialog writes in, to a terminal, a pipe or
// a file alike: the one the user's regional settings name, so that a Latin-2
// terminal shows Czech letters as letters. Converted by iconv.
class OutputCharset {
 public:
  // UTF-8: text is written as it is.
  OutputCharset() = default;
  // `codeset` as iconv names it; UTF-8 where iconv has no conversion to it.
  // `column_widths` says how the terminal counts the converted text's columns.
  OutputCharset(const char* codeset, ColumnWidths column_widths);

  // The set of the current LC_CTYPE (nl_langinfo(CODESET)). Under C or POSIX
  // it is UTF-8 instead: those settings are what a process gets that was
  // told nothing (a service, cron, a bare ssh or container shell), whose
  // terminal draws UTF-8 far more often than ASCII, and their C library
  // passes every byte through; in ASCII a Czech notice would be all "?".
  static OutputCharset OfUserSettings();

  // `utf8` (valid UTF-8, as ToDisplayUtf8 makes it) in this set, each
  // character the set cannot hold written as its "?": `utf8` itself where
  // the set is UTF-8, otherwise text this object holds until the next call
  // (so one object serves one thread).
  std::string_view FromUtf8(std::string_view utf8) const;

  // How many columns a terminal gives each character written in this set.
  CharacterClasses Classes() const { return TerminalCharacterClasses(column_widths_); }

 private:
  std::string_view ThroughIconv(std::string_view utf8) const;
  std::string_view ByteEach(std::string_view utf8) const;

  // Through the C library's wide characters, from which iconv converts in
  // one step and so stops on a character the set lacks at no cost.
  Iconv to_wide_;           // from UTF-8; not open when writing UTF-8
  Iconv to_set_;            // from the wide characters
  std::string substitute_;  // "?" in this set
  // For a set of single bytes, the byte of each character of the first
  // plane it holds (0 for those it lacks), as iconv reads the set's bytes:
  // a look-up a character, several times quicker than iconv's two steps.
  std::vector<unsigned char> byte_of_;
  // Buffers kept from one conversion to the next, so that a notice written
  // a slice at a time is not allocated and cleared anew for each.
  mutable std::string wide_;
  mutable std::string set_;
  ColumnWidths column_widths_ = ColumnWidths::kCLibrary;
};

}  // namespace zprava
