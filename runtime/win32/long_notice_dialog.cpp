#include "win32/long_notice_dialog.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "dialog/body_layout.h"
#include "system/failure.h"
#include "win32/dialog_metrics.h"
#include "win32/edit_control_long_view.h"
#include "win32/gdi_handles.h"
#include "win32/guarded_callback.h"
#include "windows/windows_text.h"

namespace zprava {
namespace {

// The header keeps the id a message box gives its text, so that tools reading
// either kind of dialog find the first line in the same place.
constexpr int kHeaderId = 0xFFFF;
constexpr int kBodyId = 0xFFFE;
constexpr int kIconId = 0xFFFD;

// An empty dialog template: the controls are made at run time, sized for the
// monitor's resolution, and the caption set then.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE dialog;
  WORD menu = 0;
  WORD window_class = 0;
  WORD title = 0;
};

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND | DS_NOIDLEMSG;

struct DialogState {
  DialogState(std::u16string_view caption, std::u16string_view header, NoticeText body)
      : caption(caption), header(header), long_view(std::move(body), failure) {}

  std::u16string_view caption;
  std::u16string_view header;
  UINT dpi = 96;
  UniqueFont font;
  std::exception_ptr failure;
  EditControlLongView long_view;
};

HWND MakeControl(HWND dialog, const wchar_t* control_class, DWORD style, DWORD ex_style, int id,
                 const wchar_t* text = nullptr) {
  HWND control = CreateWindowExW(ex_style, control_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0,
                                 0, 0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!control) throw RuntimeFailure(FailureNumber::kInternal);
  return control;
}

void MakeControls(HWND dialog, const DialogState& state) {
  MakeControl(dialog, L"STATIC", SS_ICON | SS_REALSIZECONTROL, 0, kIconId);
  const std::u16string header(state.header);
  MakeControl(dialog, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, kHeaderId,
              AsWide(header));
  MakeControl(dialog, L"EDIT", WS_TABSTOP | EditControlLongView::EditStyle(), WS_EX_CLIENTEDGE,
              kBodyId);
  MakeControl(dialog, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, L"OK");
}

// Font and icon for the dialog's current resolution.
void ApplyResolution(HWND dialog, DialogState& state) {
  state.font = MessageFont(state.dpi);
  for (int id : {kHeaderId, kBodyId, IDOK}) {
    SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), TRUE);
  }
  const int icon_size = IconSize(state.dpi);
  // The system's own question icon, as a message box shows it; shared, so the
  // system keeps and frees it.
  const HANDLE icon =
      LoadImageW(nullptr, IDI_QUESTION, IMAGE_ICON, icon_size, icon_size, LR_SHARED);
  SendDlgItemMessageW(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void Place(HWND dialog, int id, int x, int y, int width, int height) {
  SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog's own measures at its resolution and font.
struct Measures {
  int margin;
  int icon;
  int line;
  int button_width;
  int button_height;
  int top_height;  // of the icon and header row
};

Measures MeasuresOf(const DialogState& state) {
  const UINT dpi = state.dpi;
  const int icon = IconSize(dpi);
  const int line = MeasureFont(state.font.get()).line_height;
  return {.margin = Scale(11, dpi),
          .icon = icon,
          .line = line,
          .button_width = Scale(88, dpi),
          .button_height = std::max(Scale(26, dpi), line + Scale(10, dpi)),
          .top_height = std::max(icon, line)};
}

// Icon and header on top, OK at the bottom right, the body between them.
void Layout(HWND dialog, const DialogState& state) {
  RECT client{};
  GetClientRect(dialog, &client);
  const Measures m = MeasuresOf(state);
  Place(dialog, kIconId, m.margin, m.margin, m.icon, m.icon);
  const int header_x = 2 * m.margin + m.icon;
  Place(dialog, kHeaderId, header_x, m.margin + (m.top_height - m.line) / 2,
        client.right - header_x - m.margin, m.line);
  const int body_y = 2 * m.margin + m.top_height;
  const int button_y = client.bottom - m.margin - m.button_height;
  Place(dialog, kBodyId, m.margin, body_y, client.right - 2 * m.margin,
        button_y - m.margin - body_y);
  Place(dialog, IDOK, client.right - m.margin - m.button_width, button_y, m.button_width,
        m.button_height);
}

// What the dialog puts around its body, for the layout rule every dialog
// keeps to: the window's frame and title bar, the margins, the icon and
// header row above and the OK row below; and around the body's text, the
// edit control's border, inner margins and scroll bar.
DialogFrame LongNoticeFrame(HWND dialog, const DialogState& state) {
  RECT window{0, 0, 0, 0};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&window, style, FALSE, ex_style, state.dpi);
  const Measures m = MeasuresOf(state);
  return {.height = static_cast<int>(window.bottom - window.top) + 4 * m.margin + m.top_height +
                    m.button_height,
          .width = static_cast<int>(window.right - window.left) + 2 * m.margin,
          .view_width = GetSystemMetricsForDpi(SM_CXVSCROLL, state.dpi) + Scale(18, state.dpi),
          .least_view_height = Scale(120, state.dpi),
          .wrap_columns = kScrolledColumns};
}

// The body as the layout rule sizes a scrolled view, centred in the work
// area of the monitor the dialog opened on.
void SizeAndCentre(HWND dialog, const DialogState& state) {
  const RECT work = WorkArea(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY));
  const ScreenArea area = SizeOf(work);
  const DialogFrame frame = LongNoticeFrame(dialog, state);
  const ViewSize body = ScrolledViewSize(MeasureFont(state.font.get()), area, frame);
  const int width = body.width + frame.width;
  const int height = body.height + frame.height;
  SetWindowPos(dialog, nullptr, work.left + (area.width - width) / 2,
               work.top + (area.height - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Initialise(HWND dialog, DialogState& state) {
  const std::u16string caption(state.caption);
  SetWindowTextW(dialog, AsWide(caption));
  state.dpi = GetDpiForWindow(dialog);
  MakeControls(dialog, state);
  ApplyResolution(dialog, state);
  SizeAndCentre(dialog, state);
  Layout(dialog, state);
  state.long_view.Attach(GetDlgItem(dialog, kBodyId));
  SetForegroundWindow(dialog);
  // The long view has the focus, as on every backend; Enter still presses
  // OK, the default button, and Escape ends the dialog.
  SetFocus(GetDlgItem(dialog, kBodyId));
}

// Moved to a monitor of another resolution: the suggested rectangle keeps the
// dialog's size in physical terms.
void ChangeResolution(HWND dialog, DialogState& state, UINT dpi, const RECT& suggested) {
  state.dpi = dpi;
  ApplyResolution(dialog, state);
  SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout(dialog, state);
  state.long_view.Relayout();
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    auto& state = *reinterpret_cast<DialogState*>(lparam);
    RunGuarded(dialog, state.failure, [&] { Initialise(dialog, state); });
    return FALSE;  // the focus is set already
  }
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!state) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // OK, Enter, Escape and the close control all end it alike.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return FALSE;
    case WM_DPICHANGED:
      RunGuarded(dialog, state->failure, [&] {
        ChangeResolution(dialog, *state, HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      });
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowLongNotice(std::u16string_view caption, std::u16string_view header, NoticeText body) {
  EmptyDialogTemplate empty{};
  empty.dialog.style = kDialogStyle;
  DialogState state(caption, header, std::move(body));
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, nullptr,
                                                 DialogProcedure, reinterpret_cast<LPARAM>(&state));
  if (state.failure) std::rethrow_exception(state.failure);
  if (result != IDOK) throw RuntimeFailure(FailureNumber::kInternal);
}

}  // namespace zprava
