#include "win32/edit_control_long_view.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "system/failure.h"
#include "text/display_text.h"
#include "text/line_end.h"
#include "text/unicode.h"
#include "win32/control_rows.h"
#include "win32/dialog_metrics.h"
#include "win32/guarded_callback.h"
#include "windows/windows_text.h"

namespace zprava {
namespace {

// The edit control lays out every line of its text whenever it is given
// text, so it holds a text window of the notice at a time, of about this
// many code units. It is given the part around the place shown first, and
// the rest a piece at a time while the user has nothing for it to do
// (figures in bench/README.md).
constexpr std::size_t kWindowUnits = std::size_t{1} << 18;
constexpr std::size_t kFirstPartUnits = std::size_t{1} << 11;
constexpr std::size_t kPieceUnits = std::size_t{1} << 11;
// Pieces are given for about this long at a time, then input goes first:
// a key waits that long and one piece at most.
constexpr auto kGrowingTime = std::chrono::milliseconds(25);
constexpr UINT_PTR kGrowTimer = 0x7A70;

constexpr std::u16string_view kSoftLineEnd = u"\r\r\n";

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The clipboard, open for as long as it lives.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  bool open() const { return open_; }

 private:
  bool open_;
};

// `text` as the clipboard's text; nothing where the clipboard is busy, as
// with the edit control's own copy.
void PutOnClipboard(HWND owner, const std::u16string& text) {
  const OpenedClipboard clipboard(owner);
  if (!clipboard.open() || !EmptyClipboard()) return;
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) throw RuntimeFailure(FailureNumber::kOutOfMemory);
  if (void* locked = GlobalLock(memory)) {
    std::memcpy(locked, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory)) return;  // the clipboard owns it now
  }
  GlobalFree(memory);
}

}  // namespace

EditControlLongView::EditControlLongView(NoticeText notice, std::exception_ptr& failure)
    : notice_(std::move(notice)), failure_(failure) {}

DWORD EditControlLongView::EditStyle() {
  // Read-only, so that Enter goes to OK; without ES_AUTOHSCROLL, so that a
  // row the control finds wider than itself is wrapped, never scrolled.
  return WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
}

void EditControlLongView::Attach(HWND body) {
  body_ = body;
  SendMessageW(body_, EM_SETLIMITTEXT, 0, 0);
  GiveWindow(TextWindowFrom(notice_, 0, kWindowUnits), 0);
  if (!SetWindowSubclass(body_, BodyProcedure, 0, reinterpret_cast<DWORD_PTR>(this))) {
    throw RuntimeFailure(FailureNumber::kInternal);
  }
  // Posted, so that they come after the dialog manager has shown the dialog.
  PostMessageW(body_, EM_SETSEL, 0, 0);
  PostMessageW(body_, WM_VSCROLL, SB_TOP, 0);
}

std::u16string_view EditControlLongView::GivenText() const {
  return std::u16string_view(notice_).substr(given_.begin, given_.end - given_.begin);
}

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

// Between the control's character positions and the notice's: the control
// holds display text, where every line end is a CR LF, cut into rows by
// soft line ends.
std::size_t EditControlLongView::UnitOfControlUnit(LRESULT control_unit) const {
  const auto in_control = static_cast<std::size_t>(std::max<LRESULT>(control_unit, 0));
  return given_.begin + UnitOfDisplayUnit(GivenText(), DisplayUnitOfControlUnit(cuts_, in_control));
}

WPARAM EditControlLongView::ControlUnitOfUnit(std::size_t unit) const {
  const std::size_t in_given = std::clamp(unit, given_.begin, given_.end) - given_.begin;
  return static_cast<WPARAM>(
      ControlUnitOfDisplayUnit(cuts_, DisplayUnitOfUnit(GivenText(), in_given)));
}

TextSpan EditControlLongView::Selection() const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(body_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {UnitOfControlUnit(static_cast<LRESULT>(start)),
          UnitOfControlUnit(static_cast<LRESULT>(end))};
}

LRESULT EditControlLongView::Caret() const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(body_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<LRESULT>(end);
}

LRESULT EditControlLongView::FirstVisibleLine() const {
  return SendMessageW(body_, EM_GETFIRSTVISIBLELINE, 0, 0);
}

std::size_t EditControlLongView::FirstVisibleUnit() const {
  return UnitOfControlUnit(SendMessageW(body_, EM_LINEINDEX, FirstVisibleLine(), 0));
}

bool EditControlLongView::ScrolledToTop() const { return FirstVisibleLine() == 0; }

bool EditControlLongView::ScrolledToBottom() const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(body_, SB_VERT, &info)) return true;
  return info.nPos + std::max<int>(static_cast<int>(info.nPage), 1) > info.nMax;
}

// A key that would take the caret past the end or the start of the text
// window given.
WindowMove EditControlLongView::MoveForKey(WPARAM key) const {
  const LRESULT caret_line = SendMessageW(body_, EM_LINEFROMCHAR, -1, 0);
  switch (key) {
    case VK_DOWN:
    case VK_NEXT:
      return caret_line + 1 >= SendMessageW(body_, EM_GETLINECOUNT, 0, 0) ? WindowMove::kOn
                                                                          : WindowMove::kNone;
    case VK_UP:
    case VK_PRIOR:
      return caret_line == 0 ? WindowMove::kBack : WindowMove::kNone;
    case VK_RIGHT:
      return Caret() >= SendMessageW(body_, WM_GETTEXTLENGTH, 0, 0) ? WindowMove::kOn
                                                                    : WindowMove::kNone;
    case VK_LEFT:
      return Caret() == 0 ? WindowMove::kBack : WindowMove::kNone;
    case VK_END:
      return ControlDown() ? WindowMove::kToEnd : WindowMove::kNone;
    case VK_HOME:
      return ControlDown() ? WindowMove::kToStart : WindowMove::kNone;
    default:
      return WindowMove::kNone;
  }
}

// Scrolling on from the last line given, or back from the first.
WindowMove EditControlLongView::MoveForScroll(bool down) const {
  if (down) return ScrolledToBottom() ? WindowMove::kOn : WindowMove::kNone;
  return ScrolledToTop() ? WindowMove::kBack : WindowMove::kNone;
}

WindowMove EditControlLongView::MoveForScrollBar(WORD request) const {
  switch (request) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
    case SB_BOTTOM:
      return MoveForScroll(true);
    case SB_LINEUP:
    case SB_PAGEUP:
    case SB_TOP:
      return MoveForScroll(false);
    default:
      return WindowMove::kNone;
  }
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

void EditControlLongView::Copy() const {
  const TextSpan selection = Selection();
  const std::u16string_view selected =
      std::u16string_view(notice_).substr(selection.begin, selection.end - selection.begin);
  PutOnClipboard(body_, ToDisplayUtf16(selected, DisplayTarget::kDialog));
}

void EditControlLongView::Move(WindowMove move, Keep keep) {
  if (move == WindowMove::kNone) return;
  // Within the window still being given, the piece next to the part given.
  if (move == WindowMove::kOn && given_.end < window_.end) return GrowOn();
  if (move == WindowMove::kBack && given_.begin > window_.begin) return GrowBack();
  const std::size_t kept = keep == Keep::kCaret ? UnitOfControlUnit(Caret()) : FirstVisibleUnit();
  const TextSpan next = WindowAfterMove(notice_, given_, move, kept, kWindowUnits);
  if (next == given_) return;
  const std::size_t focus = move == WindowMove::kToEnd     ? next.end
                            : move == WindowMove::kToStart ? next.begin
                                                           : std::clamp(kept, next.begin, next.end);
  GiveWindowKeepingPlace(next, focus);
}

// Moves the window before the control acts on a key, wheel turn or scroll
// bar request that would go past it, so that the control then acts on it
// as usual.
LRESULT EditControlLongView::Follow(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND dialog = GetParent(body_);
  switch (message) {
    case WM_TIMER:
      if (wparam != kGrowTimer) break;
      RunGuarded(dialog, failure_, [&] { Grow(); });
      return 0;
    case WM_COPY:
      // The notice's text, without the soft line ends between its rows.
      RunGuarded(dialog, failure_, [&] { Copy(); });
      return 0;
    case WM_KEYDOWN:
      RunGuarded(dialog, failure_, [&] { Move(MoveForKey(wparam), Keep::kCaret); });
      break;
    case WM_MOUSEWHEEL:
      RunGuarded(dialog, failure_, [&] {
        Move(MoveForScroll(GET_WHEEL_DELTA_WPARAM(wparam) < 0), Keep::kFirstVisibleLine);
      });
      break;
    case WM_VSCROLL:
      if (LOWORD(wparam) == SB_THUMBPOSITION) {
        // A thumb let go at either end asks for more of the notice there.
        const LRESULT result = DefSubclassProc(body_, message, wparam, lparam);
        RunGuarded(dialog, failure_, [&] {
          const WindowMove move = ScrolledToBottom() ? WindowMove::kOn
                                  : ScrolledToTop()  ? WindowMove::kBack
                                                     : WindowMove::kNone;
          Move(move, Keep::kFirstVisibleLine);
        });
        return result;
      }
      RunGuarded(dialog, failure_,
                 [&] { Move(MoveForScrollBar(LOWORD(wparam)), Keep::kFirstVisibleLine); });
      break;
    default:
      break;
  }
  return DefSubclassProc(body_, message, wparam, lparam);
}

LRESULT CALLBACK EditControlLongView::BodyProcedure(HWND body, UINT message, WPARAM wparam,
                                                    LPARAM lparam, UINT_PTR id, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(body, BodyProcedure, id);
    return DefSubclassProc(body, message, wparam, lparam);
  }
  return reinterpret_cast<EditControlLongView*>(data)->Follow(message, wparam, lparam);
}

}  // namespace zprava
