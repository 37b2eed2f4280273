#include "win32/edit_control_long_view.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "system/failure.h"
#include "win32/control_rows.h"
#include "win32/guarded_callback.h"

namespace zprava {
namespace {

// The edit control lays out every line of its text whenever it is given
// text, so it holds a text window of the notice at a time, of about this
// many code units. It is given the part around the place shown first, and
// the rest a piece at a time while the user has nothing for it to do
// (figures in bench/README.md).
constexpr std::size_t kWindowUnits = std::size_t{1} << 18;

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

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
