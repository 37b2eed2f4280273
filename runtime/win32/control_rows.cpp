#include "win32/control_rows.h"

#include <usp10.h>

#include <algorithm>
#include <vector>

#include "system/failure.h"
#include "win32/gdi_handles.h"

namespace zprava {
namespace {

class ScriptString {
 public:
  ScriptString() = default;
  ScriptString(const ScriptString&) = delete;
  ScriptString& operator=(const ScriptString&) = delete;
  ~ScriptString() {
    if (analysis_) ScriptStringFree(&analysis_);
  }
  SCRIPT_STRING_ANALYSIS* out() { return &analysis_; }
  SCRIPT_STRING_ANALYSIS get() const { return analysis_; }

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }
bool IsLowSurrogateUnit(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Without the script processor (it refuses stretches of too many runs of
// scripts under some systems): the font's own advances, rows starting after
// blanks, clusters kept to surrogate pairs.
std::vector<MeasuredUnit> MeasureByFont(HDC dc, std::u16string_view stretch) {
  const int length = static_cast<int>(stretch.size());
  std::vector<int> rights(stretch.size());
  SIZE size{};
  int fitting = 0;
  if (!GetTextExtentExPointW(dc, reinterpret_cast<const wchar_t*>(stretch.data()), length, 0,
                             &fitting, rights.data(), &size)) {
    throw RuntimeFailure(FailureNumber::kInternal);
  }
  std::vector<MeasuredUnit> units(stretch.size());
  for (std::size_t at = 0; at < stretch.size(); ++at) {
    units[at].right = rights[at];
    units[at].starts_cluster = !IsLowSurrogateUnit(stretch[at]);
    units[at].may_start_row = at > 0 && IsBlank(stretch[at - 1]) && !IsBlank(stretch[at]);
  }
  return units;
}

// As the edit control analyses a line: glyphs with fallback fonts for the
// characters its font lacks, and its tab stops.
std::vector<MeasuredUnit> MeasureByScript(HDC dc, int tab_scale, std::u16string_view stretch) {
  const int length = static_cast<int>(stretch.size());
  SCRIPT_TABDEF tabs{0, tab_scale, nullptr, 0};
  ScriptString analysis;
  const DWORD flags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_TAB | SSA_BREAK;
  if (FAILED(ScriptStringAnalyse(dc, stretch.data(), length, length * 3 / 2 + 16, -1, flags, 0,
                                 nullptr, nullptr, nullptr, &tabs, nullptr, analysis.out()))) {
    return MeasureByFont(dc, stretch);
  }
  std::vector<int> widths(stretch.size());
  const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(analysis.get());
  if (FAILED(ScriptStringGetLogicalWidths(analysis.get(), widths.data())) || !attributes) {
    return MeasureByFont(dc, stretch);
  }
  std::vector<MeasuredUnit> units(stretch.size());
  int right = 0;
  for (std::size_t at = 0; at < stretch.size(); ++at) {
    right += widths[at];
    units[at] = {right, attributes[at].fSoftBreak != 0, attributes[at].fCharStop != 0};
  }
  return units;
}

// The row's width as the control finds it: as the script processor lays it
// out, or where that fails, an average character for each unit.
bool RowFitsByScript(HDC dc, int average, int width, std::u16string_view row) {
  const int length = static_cast<int>(row.size());
  SCRIPT_TABDEF tabs{0, average, nullptr, 0};
  ScriptString analysis;
  const DWORD flags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_TAB;
  if (FAILED(ScriptStringAnalyse(dc, row.data(), length, length * 3 / 2 + 16, -1, flags, 0, nullptr,
                                 nullptr, nullptr, &tabs, nullptr, analysis.out()))) {
    return length <= width / average;
  }
  const SIZE* size = ScriptString_pSize(analysis.get());
  return !size || size->cx <= width;
}

}  // namespace

SoftRows RowsForControl(HWND control, std::u16string_view display) {
  RECT format{};
  SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const int width = std::max<int>(format.right - format.left, 1);
  WindowDc dc(control);
  if (!dc.get()) throw RuntimeFailure(FailureNumber::kInternal);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
  SelectedObject selected(dc.get(), font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  const int average = std::max<int>(metrics.tmAveCharWidth, 1);
  const MeasureStretch measure = [&](std::u16string_view stretch) {
    return MeasureByScript(dc.get(), average, stretch);
  };
  const RowFits fits = [&](std::u16string_view row) {
    return RowFitsByScript(dc.get(), average, width, row);
  };
  // A row and a half of average characters: most rows are cut from one
  // measurement.
  const auto guess = static_cast<std::size_t>(width / average * 3 / 2 + 8);
  return CutIntoRows(display, width, measure, fits, guess);
}

}  // namespace zprava
