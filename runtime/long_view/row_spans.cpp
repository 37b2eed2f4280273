/*
 * Turns the row that holds a position into the spans a screen reader is given, reading rows only
 * through IndexOf, Start and RowAt.
 */
#include "long_view/row_spans.h"

namespace zprava {

TextSpan RowFromItsStart(const DisplayRows& rows, std::size_t at) {
  const DisplayRows::Row row = rows.RowAt(rows.Start(rows.IndexOf(at)));
  return {row.start, row.next};
}

TextSpan RowToItsEnd(const DisplayRows& rows, std::size_t at) {
  const std::size_t index = rows.IndexOf(at);
  const DisplayRows::Row row = rows.RowAt(rows.Start(index));
  std::size_t from = 0;
  if (index > 0) {
    const DisplayRows::Row before = rows.RowAt(rows.Start(index - 1));
    // Starting past the row before's text takes in its line end.
    from = before.start + before.text.size();
  }
  return {from, row.start + row.text.size()};
}

}  // namespace zprava
