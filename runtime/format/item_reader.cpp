/*
 * Reads an item in three steps that each advance the shared position_: skip leading blanks, take
 * an optional quoted part, then take the unquoted rest up to a delimiter and step past it.
 */
#include "format/item_reader.h"

#include <algorithm>

namespace zprava {

ItemReader::Pieces ItemReader::ReadPieces() {
  while (!AtEnd() && IsItemBlank(text_[position_])) ++position_;
  Pieces pieces;
  pieces.quoted = ReadQuotedPart();
  pieces.unquoted = ReadUnquotedPart();
  if (!AtEnd()) position_ = AfterDelimiter(text_, position_);
  return pieces;
}

std::u16string_view ItemReader::ReadQuotedPart() {
  if (AtEnd() || text_[position_] != u'"') return {};
  const std::size_t start = position_ + 1;
  // An unclosed quote makes find return npos, which min turns into the text's end, so the quoted
  // part takes the rest of the text.
  const std::size_t close = std::min(text_.find(u'"', start), text_.size());
  position_ = std::min(close + 1, text_.size());
  return text_.substr(start, close - start);
}

std::u16string_view ItemReader::ReadUnquotedPart() {
  const std::size_t start = position_;
  while (!AtEnd() && !IsItemDelimiter(text_[position_])) ++position_;
  std::size_t end = position_;
  while (end > start && IsItemBlank(text_[end - 1])) --end;
  return text_.substr(start, end - start);
}

std::size_t ItemReader::AfterDelimiter(std::u16string_view text, std::size_t at) {
  if (text[at] != u',') return at + LineEndLength(text, at);
  std::size_t next = at + 1;
  while (next < text.size() && IsItemBlank(text[next])) ++next;
  if (next == text.size()) return next;
  // For "a,  \r\nb", the comma at 1 skips the blanks at 2 and 3 and returns 6, past the CR LF, so
  // no empty item sits between "a" and "b".
  if (IsLineEndUnit(text[next])) return next + LineEndLength(text, next);
  return at + 1;
}

}  // namespace zprava
