#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <string_view>
#include <vector>

#include "long_view/text_window.h"
#include "text/text.h"
#include "win32/soft_rows.h"

namespace zprava {

// The long view on Windows: a notice of any length in a read-only edit
// control. The control lays out all of its text at once, so it holds one
// text window of the notice at a time, converted for display and cut into
// rows as wide as the control as it is given, and the window moves on or
// back as the user goes past its ends by key, wheel or scroll bar, and to
// the notice's end or start on Ctrl+End and Ctrl+Home.
class EditControlLongView {
 public:
  // What goes wrong while the control handles a message is kept in
  // `failure` and ends the dialog, as no exception may leave a window
  // procedure.
  EditControlLongView(NoticeText notice, std::exception_ptr& failure);
  EditControlLongView(const EditControlLongView&) = delete;
  EditControlLongView& operator=(const EditControlLongView&) = delete;

  // The edit control's styles of its own: its text wraps at its width.
  static DWORD EditStyle();

  // Gives the edit control `body` the notice's first text window, shown
  // from the top, and moves the window as the user asks where the notice is
  // longer than one. Called once the control has its font and size, so that
  // its lines are laid out once. Throws RuntimeFailure.
  void Attach(HWND body);

  // Cuts the text given into rows again, after the control's width or font
  // has changed. Throws RuntimeFailure.
  void Relayout();

 private:
  // The timer that gives the control the rest of its text window.
  static constexpr UINT_PTR kGrowTimer = 0x7A70;

  // What stays in place when the window moves on or back: the caret for
  // keys, the first visible line for scrolling.
  enum class Keep { kCaret, kFirstVisibleLine };

  std::u16string_view GivenText() const;
  // The control counts display units of the given window.
  std::size_t UnitOfControlUnit(LRESULT control_unit) const;
  WPARAM ControlUnitOfUnit(std::size_t unit) const;
  TextSpan Selection() const;  // of the notice, from the control's start to its caret
  LRESULT Caret() const;
  LRESULT FirstVisibleLine() const;
  std::size_t FirstVisibleUnit() const;
  bool ScrolledToTop() const;
  bool ScrolledToBottom() const;
  WindowMove MoveForKey(WPARAM key) const;
  WindowMove MoveForScroll(bool down) const;
  WindowMove MoveForScrollBar(WORD request) const;
  // Rows of a span of the notice, for the control.
  struct Piece {
    SoftRows rows;
    std::size_t end;            // in the notice, where the rows end
    std::size_t display_units;  // of display text in the rows
  };
  std::size_t PieceEnd(std::size_t begin, std::size_t limit, std::size_t units) const;
  Piece CutPiece(TextSpan span, bool at_row) const;
  void GiveWindow(TextSpan window, std::size_t focus);
  LRESULT VisibleLines() const;
  void Grow();
  void GrowOn();
  void GrowBack();
  void Insert(WPARAM at, const std::u16string& text);
  void GiveWindowKeepingPlace(TextSpan window, std::size_t focus);
  void Move(WindowMove move, Keep keep);
  void Copy() const;
  LRESULT Follow(UINT message, WPARAM wparam, LPARAM lparam);

  static LRESULT CALLBACK BodyProcedure(HWND body, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);

  NoticeText notice_;  // whole, as read
  TextSpan window_{};  // the text window the control is to hold
  TextSpan given_{};   // the part of it the control has been given so far
  std::size_t given_display_units_ = 0;
  // Where the control's text has soft line ends, in display units of the
  // text window.
  std::vector<std::size_t> cuts_;
  HWND body_ = nullptr;
  std::exception_ptr& failure_;
};

}  // namespace zprava
