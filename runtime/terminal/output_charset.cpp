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

}  // namespace

OutputCharset::OutputCharset(const char* codeset, ColumnWidths column_widths) {
  if (IsUtf8(codeset)) return;
  to_wide_ = ::iconv_open(kWideCharacters, "UTF-8");
  to_set_ = ::iconv_open(codeset, kWideCharacters);
  if (to_wide_ == kNoConverter || to_set_ == kNoConverter) {
    Close();
    return;
  }
  column_widths_ = column_widths;
  std::string substitute;
  substitute.resize(ConvertAll(to_set_, QuestionMarkWide(), 0, "?", WideLength, substitute));
  substitute_ = substitute.empty() ? std::string(1, '?') : std::move(substitute);
}

void OutputCharset::Close() {
  if (to_wide_ != kNoConverter) ::iconv_close(to_wide_);
  if (to_set_ != kNoConverter) ::iconv_close(to_set_);
  to_wide_ = to_set_ = kNoConverter;
}

OutputCharset::~OutputCharset() { Close(); }

OutputCharset::OutputCharset(OutputCharset&& other) noexcept
    : to_wide_(std::exchange(other.to_wide_, kNoConverter)),
      to_set_(std::exchange(other.to_set_, kNoConverter)),
      substitute_(std::move(other.substitute_)),
      wide_(std::move(other.wide_)),
      set_(std::move(other.set_)),
      column_widths_(std::exchange(other.column_widths_, ColumnWidths::kCLibrary)) {}

OutputCharset& OutputCharset::operator=(OutputCharset&& other) noexcept {
  std::swap(to_wide_, other.to_wide_);
  std::swap(to_set_, other.to_set_);
  std::swap(substitute_, other.substitute_);
  std::swap(wide_, other.wide_);
  std::swap(set_, other.set_);
  std::swap(column_widths_, other.column_widths_);
  return *this;
}

OutputCharset OutputCharset::OfUserSettings() {
  if (IsCOrPosix(::setlocale(LC_CTYPE, nullptr))) return {};
  // A set of single bytes gives every character one column; in any other
  // the C library's widths are those of the set already.
  return {::nl_langinfo(CODESET),
          MB_CUR_MAX == 1 ? ColumnWidths::kOnePerCharacter : ColumnWidths::kCLibrary};
}

std::string_view OutputCharset::FromUtf8(std::string_view utf8) const {
  if (to_set_ == kNoConverter) return utf8;
  const std::size_t wide_size = ConvertAll(to_wide_, utf8, utf8.size() * sizeof(wchar_t),
                                           QuestionMarkWide(), Utf8Length, wide_);
  const std::string_view wide(wide_.data(), wide_size);
  const std::size_t size =
      ConvertAll(to_set_, wide, wide.size() / sizeof(wchar_t), substitute_, WideLength, set_);
  return {set_.data(), size};
}

}  // namespace zprava
