/*
 * Lays out and draws the pager's screen. The constructor and Resize cut the top and body text into
 * DisplayRows for the width, Move shifts the body's first row through TopAfterMove, and Frame
 * writes the fixed top rows, one page of the body and the status line, each to its own row.
 */
#include "terminal/paged_long_view.h"

#include <algorithm>

#include "terminal/terminal_row.h"

namespace zprava {

PagedLongView::PagedLongView(std::u16string_view top, std::u16string_view body, ScreenSize size,
                             const OutputCharset& charset)
    : top_text_(top), body_text_(body), charset_(charset), classes_(charset.Classes()) {
  Resize(size);
}

void PagedLongView::Resize(ScreenSize size) {
  size.columns = std::max(size.columns, 1);
  size.rows = std::max(size.rows, 1);
  // Rows are cut anew only on the first layout or a change of width; a change of height alone
  // keeps them and only brings the top back into range.
  if (!body_ || size.columns != size_.columns) {
    // The text offset of the row now at the top is taken before body_ is replaced, so IndexOf
    // finds the row that holds it in the new cut.
    const std::size_t kept = body_ ? body_->Start(top_row_) : 0;
    const auto columns = static_cast<std::size_t>(size.columns);
    top_.emplace(top_text_, columns, classes_);
    body_.emplace(body_text_, columns, classes_);
    top_row_ = body_->IndexOf(kept);
  }
  size_ = size;
  top_row_ = TopAfterMove(top_row_, body_->Count(), PageRows(), PageMove::kNone);
}

void PagedLongView::Move(PageMove move) {
  top_row_ = TopAfterMove(top_row_, body_->Count(), PageRows(), move);
}

std::string PagedLongView::Frame(const FrameStrings& strings) const {
  std::string out = strings.clear_to_line_end.empty() ? strings.clear : std::string();
  int y = 0;
  auto line = [&](std::u16string_view text, int width) {
    out += strings.to_row(y++);
    out += TerminalRow(text, width, charset_);
    out += strings.clear_to_line_end;
  };
  // `count` rows from row `first`, blank past the last.
  auto rows = [&](const DisplayRows& rows, std::size_t first, std::size_t count) {
    std::size_t start = rows.Start(first);
    for (std::size_t i = first; i < first + count; ++i) {
      if (i >= rows.Count()) {
        line({}, size_.columns);
        continue;
      }
      // RowAt cuts one row from its start, and row.next leads to the next row without counting
      // from the beginning again.
      const DisplayRows::Row row = rows.RowAt(start);
      line(row.text, size_.columns);
      start = row.next;
    }
  };
  rows(*top_, 0, TopRows());
  rows(*body_, top_row_, PageRows());
  // Short of the last column: writing there scrolls some terminals.
  line(StatusLine(), size_.columns - 1);
  return out;
}

// The top keeps to itself only what leaves the body a row, and the status line its own.
std::size_t PagedLongView::TopRows() const {
  // With 10 rows and a 12-row top, the top keeps 8 and the page gets 10 - 8 - 1 = 1 row.
  return std::min(top_->Count(), Rows() >= 3 ? Rows() - 2 : 0);
}

std::size_t PagedLongView::PageRows() const {
  return Rows() > TopRows() + 1 ? Rows() - TopRows() - 1 : 1;
}

std::u16string PagedLongView::StatusLine() const {
  const std::string position = PagePosition(top_row_, body_->Count(), PageRows());
  return u"[ OK ]  " + std::u16string(position.begin(), position.end());
}

}  // namespace zprava
