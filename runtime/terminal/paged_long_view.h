#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "long_view/display_rows.h"
#include "terminal/output_charset.h"
#include "terminal/page_moves.h"

namespace zprava {

struct ScreenSize {
  int rows = 0;
  int columns = 0;
};

// What a frame is drawn with on one terminal, passed in so that a frame is
// laid out, and tested, with no terminal.
struct FrameStrings {
  std::string clear;              // the whole screen, cursor home
  std::string clear_to_line_end;  // may be empty: the frame then clears the screen first
  std::function<std::string(int row)> to_row;  // the cursor to column 0 of `row`, from 0
};

// The terminal's long view, a screen at a time: the top (caption and header)
// stays, the body scrolls below it a page at a time, and the bottom line
// holds "[ OK ]" and where the reader is. Laid out for one size of screen:
// the rows of the top and of the body are counted once as every long view
// counts them, keeping only a start every so many rows; a row is cut again
// from there only when it is drawn.
class PagedLongView {
 public:
  // `top`, `body` and `charset` must outlive the view.
  PagedLongView(std::u16string_view top, std::u16string_view body, ScreenSize size,
                const OutputCharset& charset);
  PagedLongView(std::u16string_view top, std::u16string_view body, ScreenSize size,
                OutputCharset&& charset) = delete;

  // Printed line after line, the dialog ends with the cursor on the line
  // below "[ OK ]": that line too must be on screen, or the caption scrolls off.
  bool Fits() const { return top_->Count() + body_->Count() + 2 <= Rows(); }

  // Cuts the rows anew for a new width, keeping the body's first row on
  // screen at the top.
  void Resize(ScreenSize size);

  void Move(PageMove move);

  // The whole screen: the top, the page of the body, and the status line.
  std::string Frame(const FrameStrings& strings) const;

 private:
  std::size_t Rows() const { return static_cast<std::size_t>(size_.rows); }
  std::size_t TopRows() const;
  std::size_t PageRows() const;
  std::u16string StatusLine() const;

  std::u16string_view top_text_;
  std::u16string_view body_text_;
  const OutputCharset& charset_;
  CharacterClasses classes_;
  ScreenSize size_;
  std::optional<DisplayRows> top_;
  std::optional<DisplayRows> body_;
  std::size_t top_row_ = 0;
};

}  // namespace zprava
