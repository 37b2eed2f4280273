#include "terminal/output_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace zprava {
namespace {

// The C library's wide characters, as iconv names them.
constexpr const char* kWideCharacters = "WCHAR_T";

bool IsUtf8(const char* codeset) {
  return ::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0;
}

bool IsCOrPosix(const char* settings) {
  return settings == nullptr || std::strcmp(settings, "C") == 0 ||
         std::strcmp(settings, "POSIX") == 0;
}

// Bytes of the UTF-8 character that `rest` starts with.
std::size_t Utf8Length(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, rest.size());
}

std::size_t WideLength(std::string_view rest) { return std::min(sizeof(wchar_t), rest.size()); }

// All of `in` through `converter` into `out`, growing it as needed but never
// shrinking it, so that a buffer kept from call to call is filled in anew
// without being allocated or cleared again. Returns the bytes written. A
// character the converter cannot take (any failure counts as one, so that
// all the rest is still written) is written as `substitute`, and so is every
// copy of it that follows at once (a run of U+FFFD where a file held NUL
// bytes), without asking iconv each time.
std::size_t ConvertAll(iconv_t converter, std::string_view in, std::size_t out_size,
                       std::string_view substitute, std::size_t (*lacked_length)(std::string_view),
                       std::string& out) {
  if (out.size() < out_size + 16) out.resize(out_size + 16);
  std::size_t written = 0;
  auto convert = [&](bool all_given) {
    char* from = const_cast<char*>(in.data());
    std::size_t from_left = in.size();
    char* to = out.data() + written;
    std::size_t room = out.size() - written;
    // Given no input, iconv returns the set to its first state, for a set
    // that shifts between others.
    const std::size_t result = all_given ? ::iconv(converter, nullptr, nullptr, &to, &room)
                                         : ::iconv(converter, &from, &from_left, &to, &room);
    written = out.size() - room;
    in = std::string_view(from, from_left);
    return result != static_cast<std::size_t>(-1) ? 0 : errno;
  };
  for (;;) {
    const int failure = in.empty() ? convert(true) : convert(false);
    if (failure == E2BIG) {
      out.resize(out.size() * 2);
    } else if (failure == 0) {
      if (in.empty()) break;
    } else if (!in.empty()) {
      const std::string_view lacked = in.substr(0, lacked_length(in));
      do {
        if (out.size() - written < substitute.size()) out.resize(out.size() * 2);
        substitute.copy(out.data() + written, substitute.size());
        written += substitute.size();
        in.remove_prefix(lacked.size());
      } while (in.starts_with(lacked));
    } else {
      break;
    }
  }
  return written;
}

std::string_view QuestionMarkWide() {
  static constexpr wchar_t kQuestionMark = L'?';
  return {reinterpret_cast<const char*>(&kQuestionMark), sizeof kQuestionMark};
}

// The character each byte of `codeset` stands for alone, as iconv reads it,
// turned about: the byte of each character of the first plane, 0 for those
// the set lacks. Empty unless every byte is a whole character (a set of
// single bytes) of that plane.
std::vector<unsigned char> BytesOfCharacters(const char* codeset) {
  const Iconv from_set(kWideCharacters, codeset);
  if (!from_set.open()) return {};
  std::vector<unsigned char> byte_of(0x10000, 0);
  for (int byte = 1; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char* from = &in;
    std::size_t from_left = 1;
    wchar_t wide[2] = {};
    char* to = reinterpret_cast<char*>(wide);
    std::size_t room = sizeof wide;
    const bool read =
        ::iconv(from_set.get(), &from, &from_left, &to, &room) != static_cast<std::size_t>(-1);
    if (!read && errno == EINVAL) return {};  // the start of a longer character
    ::iconv(from_set.get(), nullptr, nullptr, nullptr, nullptr);
    if (!read) continue;  // a byte the set leaves unused
    const auto c = static_cast<std::size_t>(wide[0]);
    if (room != sizeof wide - sizeof(wchar_t) || c >= byte_of.size()) return {};
    if (byte_of[c] == 0) byte_of[c] = static_cast<unsigned char>(byte);
  }
  return byte_of;
}

// The character of `length` bytes of UTF-8 at the start of `rest`; beyond
// every set's characters where a byte is out of place, so that it is
// written as the set's "?" rather than as some letter.
std::size_t DecodeUtf8(std::string_view rest, std::size_t length) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr std::size_t kNoCharacter = 0x110000;
  const auto lead = static_cast<unsigned char>(rest[0]);
  if (length == 1 && lead >= 0x80) return kNoCharacter;
  std::size_t c = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i)
    c = c << 6 | (static_cast<unsigned char>(rest[i]) & 0x3F);
  return c;
}

}  // namespace

OutputCharset::OutputCharset(const char* codeset, ColumnWidths column_widths) {
  if (IsUtf8(codeset)) return;
  Iconv to_wide(kWideCharacters, "UTF-8");
  Iconv to_set(codeset, kWideCharacters);
  if (!to_wide.open() || !to_set.open()) return;
  to_wide_ = std::move(to_wide);
  to_set_ = std::move(to_set);
  column_widths_ = column_widths;
  std::string substitute;
  substitute.resize(ConvertAll(to_set_.get(), QuestionMarkWide(), 0, "?", WideLength, substitute));
  substitute_ = substitute.empty() ? std::string(1, '?') : std::move(substitute);
  if (substitute_.size() == 1) byte_of_ = BytesOfCharacters(codeset);
}

OutputCharset OutputCharset::OfUserSettings() {
  if (IsCOrPosix(::setlocale(LC_CTYPE, nullptr))) return {};
  // A set of single bytes gives every character one column; in any other
  // the C library's widths are those of the set already.
  return {::nl_langinfo(CODESET),
          MB_CUR_MAX == 1 ? ColumnWidths::kOnePerCharacter : ColumnWidths::kCLibrary};
}

std::string_view OutputCharset::FromUtf8(std::string_view utf8) const {
  if (!to_set_.open()) return utf8;
  return byte_of_.empty() ? ThroughIconv(utf8) : ByteEach(utf8);
}

std::string_view OutputCharset::ThroughIconv(std::string_view utf8) const {
  const std::size_t wide_size = ConvertAll(to_wide_.get(), utf8, utf8.size() * sizeof(wchar_t),
                                           QuestionMarkWide(), Utf8Length, wide_);
  const std::string_view wide(wide_.data(), wide_size);
  const std::size_t size =
      ConvertAll(to_set_.get(), wide, wide.size() / sizeof(wchar_t), substitute_, WideLength, set_);
  return {set_.data(), size};
}

std::string_view OutputCharset::ByteEach(std::string_view utf8) const {
  if (set_.size() < utf8.size()) set_.resize(utf8.size());
  const char substitute = substitute_[0];
  std::size_t written = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::string_view rest = utf8.substr(at);
    const std::size_t length = Utf8Length(rest);
    const std::size_t c = DecodeUtf8(rest, length);
    const unsigned char byte = c < byte_of_.size() ? byte_of_[c] : 0;
    set_[written++] = byte != 0 ? static_cast<char>(byte) : substitute;
    at += length;
  }
  return {set_.data(), written};
}

}  // namespace zprava
