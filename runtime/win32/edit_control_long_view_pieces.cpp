// How the long view gives the edit control its text window: the rows
// around the place shown first, then the rest a piece at a time.
#include <algorithm>
#include <chrono>
#include <string>

#include "system/failure.h"
#include "text/display_text.h"
#include "text/line_end.h"
#include "text/unicode.h"
#include "win32/control_rows.h"
#include "win32/dialog_metrics.h"
#include "win32/edit_control_long_view.h"
#include "windows/windows_text.h"

namespace zprava {
namespace {

constexpr std::size_t kFirstPartUnits = std::size_t{1} << 11;
constexpr std::size_t kPieceUnits = std::size_t{1} << 11;
// Pieces are given for about this long at a time, then input goes first:
// a key waits that long and one piece at most.
constexpr auto kGrowingTime = std::chrono::milliseconds(25);
constexpr std::u16string_view kSoftLineEnd = u"\r\r\n";

}  // namespace

// Where a piece from `begin` of at most `units` ends, keeping CR LF and
// surrogate pairs whole.
std::size_t EditControlLongView::PieceEnd(std::size_t begin, std::size_t limit,
                                          std::size_t units) const {
  std::size_t end = std::min(begin + units, limit);
  if (end < limit && LineEndLength(std::u16string_view(notice_), end - 1) == 2) ++end;
  if (end < limit && IsHighSurrogate(notice_[end - 1]) && IsLowSurrogate(notice_[end])) ++end;
  return end;
}

// `span` in rows, ended where `at_row` asks at the last line end or row
// start in it, so that the piece after it is cut as though cut with it.
EditControlLongView::Piece EditControlLongView::CutPiece(TextSpan span, bool at_row) const {
  const std::u16string_view text =
      std::u16string_view(notice_).substr(span.begin, span.end - span.begin);
  const std::u16string display = ToDisplayUtf16(text, DisplayTarget::kDialog);
  Piece piece{RowsForControl(body_, display), span.end, display.size()};
  if (!at_row) return piece;
  const std::size_t line_end = display.rfind(u"\r\n");
  const std::size_t after_line = line_end == std::u16string::npos ? 0 : line_end + 2;
  const std::size_t last_cut = piece.rows.cuts.empty() ? 0 : piece.rows.cuts.back();
  const std::size_t boundary = std::max(after_line, last_cut);
  if (boundary == 0 || boundary == display.size()) return piece;
  piece.rows.text.resize(ControlUnitOfDisplayUnit(piece.rows.cuts, boundary));
  piece.end = span.begin + UnitOfDisplayUnit(text, boundary);
  piece.display_units = boundary;
  return piece;
}

// Gives the control the part of `window` around `focus`, as many rows as
// fill the view, and the rest later, a piece at a time.
void EditControlLongView::GiveWindow(TextSpan window, std::size_t focus) {
  window_ = window;
  const std::size_t from = focus - std::min(focus - window.begin, kFirstPartUnits / 2);
  TextSpan part = TextWindowFrom(notice_, from, kFirstPartUnits);
  part = {std::max(part.begin, window.begin), std::min(part.end, window.end)};
  Piece piece = CutPiece(part, part.end < window.end);
  given_ = {part.begin, piece.end};
  given_display_units_ = piece.display_units;
  cuts_ = std::move(piece.rows.cuts);
  if (!SetWindowTextW(body_, AsWide(piece.rows.text))) {
    throw RuntimeFailure(FailureNumber::kOutOfMemory);
  }
  // Enough rows to fill the view at once.
  const LRESULT visible = VisibleLines();
  while (given_ != window_ && SendMessageW(body_, EM_GETLINECOUNT, 0, 0) <= visible) {
    if (given_.end < window_.end) {
      GrowOn();
    } else {
      GrowBack();
    }
  }
  if (given_ != window_ && !SetTimer(body_, kGrowTimer, 0, nullptr)) {
    throw RuntimeFailure(FailureNumber::kInternal);
  }
}

LRESULT EditControlLongView::VisibleLines() const {
  RECT format{};
  SendMessageW(body_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(body_, WM_GETFONT, 0, 0));
  const int line_height = font ? MeasureFont(font).line_height : 0;
  return (format.bottom - format.top) / std::max(line_height, 1) + 1;
}

// One more piece of the text window, after the part given or before it.
void EditControlLongView::Grow() {
  const auto start = std::chrono::steady_clock::now();
  do {
    if (given_.end < window_.end) {
      GrowOn();
    } else {
      GrowBack();
    }
  } while (given_ != window_ && std::chrono::steady_clock::now() - start < kGrowingTime);
  if (given_ == window_) KillTimer(body_, kGrowTimer);
}

void EditControlLongView::GrowOn() {
  const TextSpan span{given_.end, PieceEnd(given_.end, window_.end, kPieceUnits)};
  const Piece piece = CutPiece(span, span.end < window_.end);
  for (std::size_t cut : piece.rows.cuts) cuts_.push_back(given_display_units_ + cut);
  Insert(static_cast<WPARAM>(SendMessageW(body_, WM_GETTEXTLENGTH, 0, 0)), piece.rows.text);
  given_.end = piece.end;
  given_display_units_ += piece.display_units;
}

void EditControlLongView::GrowBack() {
  const std::size_t from = given_.begin - std::min(given_.begin - window_.begin, kPieceUnits);
  const TextSpan span{std::max(TextWindowFrom(notice_, from, kPieceUnits).begin, window_.begin),
                      given_.begin};
  Piece piece = CutPiece(span, false);
  // A line cut between the piece and the part given ends a row there.
  if (!IsLineEndUnit(notice_[given_.begin - 1])) {
    piece.rows.text.append(kSoftLineEnd);
    piece.rows.cuts.push_back(piece.display_units);
  }
  for (std::size_t cut : cuts_) piece.rows.cuts.push_back(cut + piece.display_units);
  Insert(0, piece.rows.text);
  cuts_ = std::move(piece.rows.cuts);
  given_.begin = span.begin;
  given_display_units_ += piece.display_units;
}

// Puts `text` into the control at `at`, leaving the view, the caret and the
// selection on the same text. Only the scroll bar is drawn again, and the
// text where the end given was in view.
void EditControlLongView::Insert(WPARAM at, const std::u16string& text) {
  const bool end_in_view = ScrolledToBottom();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(body_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const LRESULT first_line = FirstVisibleLine();
  const LRESULT lines_before = SendMessageW(body_, EM_GETLINECOUNT, 0, 0);
  SendMessageW(body_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(body_, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageW(body_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(AsWide(text)));
  const bool before = at == 0;
  const DWORD shift = before ? static_cast<DWORD>(text.size()) : 0;
  const LRESULT line_shift = before ? SendMessageW(body_, EM_GETLINECOUNT, 0, 0) - lines_before : 0;
  SendMessageW(body_, EM_SETSEL, start + shift, static_cast<LPARAM>(end + shift));
  SendMessageW(body_, EM_LINESCROLL, 0, first_line + line_shift - FirstVisibleLine());
  SendMessageW(body_, WM_SETREDRAW, TRUE, 0);
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  if (GetScrollInfo(body_, SB_VERT, &bar)) SetScrollInfo(body_, SB_VERT, &bar, TRUE);
  if (end_in_view) InvalidateRect(body_, nullptr, TRUE);
}

// Gives the control another text window, or the same one cut anew, first
// around `focus`, keeping
// the caret and the first visible line at the same places in the notice
// where the new window holds them, and the selection where it holds its
// start.
void EditControlLongView::GiveWindowKeepingPlace(TextSpan window, std::size_t focus) {
  const TextSpan selection = Selection();
  const std::size_t caret = UnitOfControlUnit(Caret());
  const std::size_t first_visible = FirstVisibleUnit();
  GiveWindow(window, focus);
  const WPARAM caret_unit = ControlUnitOfUnit(caret);
  const std::size_t anchor = selection.begin;
  const WPARAM anchor_unit =
      given_.begin <= anchor && anchor <= given_.end ? ControlUnitOfUnit(anchor) : caret_unit;
  SendMessageW(body_, EM_SETSEL, anchor_unit, static_cast<LPARAM>(caret_unit));
  const LRESULT first_line =
      SendMessageW(body_, EM_LINEFROMCHAR, ControlUnitOfUnit(first_visible), 0);
  SendMessageW(body_, EM_LINESCROLL, 0, first_line - FirstVisibleLine());
}

void EditControlLongView::Relayout() {
  if (body_) GiveWindowKeepingPlace(window_, FirstVisibleUnit());
}

}  // namespace zprava
