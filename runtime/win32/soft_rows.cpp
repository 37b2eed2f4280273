#include "win32/soft_rows.h"

#include <algorithm>

namespace zprava {
namespace {

constexpr std::u16string_view kSoftLineEnd = u"\r\r\n";

// Where the row that starts a stretch ends: the last place a row may start
// within the width, else the last cluster that fits, else the first cluster.
std::size_t RowLength(const std::vector<MeasuredUnit>& units, std::size_t fitting) {
  for (std::size_t at = fitting; at > 0; --at) {
    if (at < units.size() && units[at].may_start_row) return at;
  }
  for (std::size_t at = fitting; at > 0; --at) {
    if (at == units.size() || units[at].starts_cluster) return at;
  }
  std::size_t at = 1;
  while (at < units.size() && !units[at].starts_cluster) ++at;
  return at;
}

std::size_t FittingUnits(const std::vector<MeasuredUnit>& units, int width) {
  const auto past = std::find_if(units.begin(), units.end(),
                                 [width](const MeasuredUnit& unit) { return unit.right > width; });
  return static_cast<std::size_t>(past - units.begin());
}

class RowCutter {
 public:
  RowCutter(int width, const MeasureStretch& measure, const RowFits& fits, std::size_t guess,
            std::size_t most)
      : width_(width),
        measure_(measure),
        fits_(fits),
        guess_(std::clamp<std::size_t>(guess, 1, most)),
        most_(most) {}

  // Appends `line` (from `offset` of the display text) to `rows`, cut.
  void Cut(std::u16string_view line, std::size_t offset, SoftRows& rows) const {
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t length = NextRowLength(line.substr(start));
      rows.text.append(line.substr(start, length));
      start += length;
      if (start < line.size()) {
        rows.text.append(kSoftLineEnd);
        rows.cuts.push_back(offset + start);
      }
    }
  }

 private:
  // Measures ever longer stretches until one no longer fits, the line ends
  // or a row would grow past the most units it may hold.
  std::size_t NextRowLength(std::u16string_view rest) const {
    for (std::size_t reach = guess_;; reach *= 2) {
      const std::u16string_view stretch = rest.substr(0, std::min(reach, most_));
      const std::vector<MeasuredUnit> units = measure_(stretch);
      const std::size_t fitting = FittingUnits(units, width_);
      if (fitting < units.size()) return Checked(rest, units, RowLength(units, fitting));
      if (stretch.size() == rest.size()) return Checked(rest, units, rest.size());
      if (stretch.size() == most_) return Checked(rest, units, RowLength(units, units.size() - 1));
    }
  }

  // A row ends earlier where it does not fit when measured alone: the
  // widths a measurement of more text gives its units need not add up to
  // the row's own where clusters or shaping join them.
  std::size_t Checked(std::u16string_view rest, const std::vector<MeasuredUnit>& units,
                      std::size_t length) const {
    while (length > 1 && !fits_(rest.substr(0, length))) {
      const std::size_t shorter = RowLength(units, length - 1);
      if (shorter >= length) break;
      length = shorter;
    }
    return length;
  }

  int width_;
  const MeasureStretch& measure_;
  const RowFits& fits_;
  std::size_t guess_;
  std::size_t most_;
};

}  // namespace

SoftRows CutIntoRows(std::u16string_view display, int width, const MeasureStretch& measure,
                     const RowFits& fits, std::size_t guess_row_units, std::size_t most_row_units) {
  SoftRows rows;
  rows.text.reserve(display.size() + display.size() / 16);
  const RowCutter cutter(width, measure, fits, guess_row_units,
                         std::max<std::size_t>(most_row_units, 2));
  std::size_t start = 0;
  while (start < display.size()) {
    const std::size_t end = std::min(display.find(u"\r\n", start), display.size());
    cutter.Cut(display.substr(start, end - start), start, rows);
    const std::size_t next = std::min(end + 2, display.size());
    rows.text.append(display.substr(end, next - end));
    start = next;
  }
  return rows;
}

std::size_t DisplayUnitOfControlUnit(const std::vector<std::size_t>& cuts,
                                     std::size_t control_unit) {
  // The cut before which `control_unit` stands, shifted by the soft line
  // ends before it: the i-th soft line end takes control units
  // cuts[i] + 3i to cuts[i] + 3i + 3.
  std::size_t before = 0;
  std::size_t low = 0;
  std::size_t high = cuts.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (cuts[middle] + kSoftLineEnd.size() * middle < control_unit) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  before = low;
  if (before == 0) return control_unit;
  const std::size_t after_previous = cuts[before - 1] + kSoftLineEnd.size() * before;
  if (control_unit < after_previous) return cuts[before - 1];
  return control_unit - kSoftLineEnd.size() * before;
}

std::size_t ControlUnitOfDisplayUnit(const std::vector<std::size_t>& cuts,
                                     std::size_t display_unit) {
  const auto before = std::upper_bound(cuts.begin(), cuts.end(), display_unit) - cuts.begin();
  return display_unit + kSoftLineEnd.size() * static_cast<std::size_t>(before);
}

}  // namespace zprava
