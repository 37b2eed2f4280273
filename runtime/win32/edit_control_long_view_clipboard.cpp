// Copying from the long view: the notice's own text, not the control's.
#include <cstring>
#include <string>

#include "system/failure.h"
#include "text/display_text.h"
#include "win32/edit_control_long_view.h"

namespace zprava {
namespace {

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

void EditControlLongView::Copy() const {
  const TextSpan selection = Selection();
  const std::u16string_view selected =
      std::u16string_view(notice_).substr(selection.begin, selection.end - selection.begin);
  PutOnClipboard(body_, ToDisplayUtf16(selected, DisplayTarget::kDialog));
}

}  // namespace zprava
