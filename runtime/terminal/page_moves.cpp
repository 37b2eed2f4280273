/*
 * Clamps and moves the first row shown of a paged view, and writes where the reader is; both count
 * a page of zero rows as one, so each move still steps and the position stays in range.
 */
#include "terminal/page_moves.h"

#include <algorithm>

namespace zprava {

std::size_t TopAfterMove(std::size_t top, std::size_t rows, std::size_t page, PageMove move) {
  page = std::max<std::size_t>(page, 1);
  // With 10 rows and a page of 4, last_top is 6, so the last page shows rows 6 to 9 in full.
  const std::size_t last_top = rows > page ? rows - page : 0;
  top = std::min(top, last_top);
  switch (move) {
    case PageMove::kNone:
      return top;
    case PageMove::kRowDown:
      return std::min(top + 1, last_top);
    case PageMove::kRowUp:
      return top > 0 ? top - 1 : 0;
    case PageMove::kPageDown:
      return std::min(top + page, last_top);
    case PageMove::kPageUp:
      return top > page ? top - page : 0;
    case PageMove::kToStart:
      return 0;
    case PageMove::kToEnd:
      return last_top;
  }
  return top;
}

std::string PagePosition(std::size_t top, std::size_t rows, std::size_t page) {
  // With no rows at all, both numbers come out as 0, giving "0-0 / 0".
  const std::size_t last = std::min(top + std::max<std::size_t>(page, 1), rows);
  return std::to_string(std::min(top + 1, last)) + "-" + std::to_string(last) + " / " +
         std::to_string(rows);
}

}  // namespace zprava
