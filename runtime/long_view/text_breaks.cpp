/*
 * BreakReach bounds the stretch whose breaks are looked for, and the other functions scan a
 * TextBreaks's char starts for edge bits, one by one, which stays cheap because the stretch is
 * bounded.
 */
#include "long_view/text_breaks.h"

#include <algorithm>

namespace zprava {

TextSpan BreakReach(const DisplayRows& rows, std::size_t text_size, std::size_t at) {
  constexpr std::size_t kReach = 4096;  // code units either side
  at = std::min(at, text_size);
  // Reaching back moves to the start of the row that holds at minus kReach, so it may go further
  // than kReach: at 10000 it starts at the row holding 5904.
  const std::size_t from = at > kReach ? rows.Start(rows.IndexOf(at - kReach)) : 0;
  return {from, std::min(text_size, at + kReach)};
}

std::size_t NextEdge(const TextBreaks& breaks, std::size_t at, std::uint8_t edge) {
  for (std::size_t i = 0; i < breaks.edges.size(); ++i) {
    if (breaks.unit_of_char[i] > at && (breaks.edges[i] & edge) != 0) {
      return breaks.unit_of_char[i];
    }
  }
  return breaks.unit_of_char.back();
}

std::size_t PreviousEdge(const TextBreaks& breaks, std::size_t at, std::uint8_t edge) {
  for (std::size_t i = breaks.edges.size(); i-- > 0;) {
    if (breaks.unit_of_char[i] < at && (breaks.edges[i] & edge) != 0) {
      return breaks.unit_of_char[i];
    }
  }
  return breaks.unit_of_char.front();
}

TextSpan WordOrSentenceAround(const TextBreaks& breaks, std::size_t at, std::uint8_t edge) {
  const std::vector<std::size_t>& units = breaks.unit_of_char;
  auto is_edge = [&](std::size_t i) { return (breaks.edges[i] & edge) != 0; };
  // With starts 0, 3, 6, 9, edges at indexes 0 and 2, and at 4: here is 2, first walks back from 1
  // to 0, last on from 1 to 2, giving [0, 6).
  const auto here =
      static_cast<std::size_t>(std::upper_bound(units.begin(), units.end(), at) - units.begin());
  std::size_t first = std::min(here == 0 ? 0 : here - 1, units.size() - 1);
  while (first > 0 && !is_edge(first)) --first;
  std::size_t last = first + 1;
  while (last + 1 < units.size() && !is_edge(last)) ++last;
  const std::size_t from = units[first];
  return {from, std::max(from, units[std::min(last, units.size() - 1)])};
}

}  // namespace zprava
