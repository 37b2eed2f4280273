#include "terminal/pager.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "system/failure.h"
#include "terminal/paged_long_view.h"
#include "terminal/terminal_hold.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_output.h"
#include "terminal/terminfo.h"

namespace zprava {
namespace {

// How long an Escape waits for the rest of a key's sequence before it counts
// as the Escape key: a sequence's bytes come together, even over a slow
// link, while no one presses a key after Escape as quickly as this.
constexpr int kEscapeWaitMs = 100;

ScreenSize ScreenSizeOf(int fd, const TerminalStrings& strings) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_row, size.ws_col};
  }
  return {strings.described_rows, strings.described_columns};
}

std::vector<KeySequence> KeyTable(const TerminalStrings::Keys& keys) {
  return PagerKeys(std::vector<KeySequence>{
      {keys.down, PageMove::kRowDown},
      {keys.up, PageMove::kRowUp},
      {keys.page_down, PageMove::kPageDown},
      {keys.page_up, PageMove::kPageUp},
      {keys.home, PageMove::kToStart},
      {keys.end, PageMove::kToEnd},
  });
}

FrameStrings FrameStringsOf(const Terminfo& terminfo) {
  return {terminfo.Strings().clear, terminfo.Strings().clear_to_line_end,
          [&terminfo](int row) { return terminfo.MoveTo(row, 0); }};
}

// The view on the held terminal: reads keys and acts on them until one
// closes the view, or the input ends or fails, which closes it too, as on
// the line-by-line terminal.
class Pager {
 public:
  Pager(int input_fd, int output_fd, const TerminalHold& hold, const Terminfo& terminfo,
        PagedLongView& view)
      : input_fd_(input_fd),
        output_fd_(output_fd),
        hold_(hold),
        terminfo_(terminfo),
        view_(view),
        keys_(KeyTable(terminfo.Strings().keys)),
        frame_strings_(FrameStringsOf(terminfo)) {}

  void Run() {
    // The screen may have changed size before the hold was there to tell.
    DrawAnew();
    for (;;) {
      const Input input = ReadInput();
      if (input == Input::kEnded) return;
      if (input == Input::kNone) continue;
      // On a timeout nothing more of a sequence is coming.
      if (!ActOnKeys(input == Input::kBytes)) return;
    }
  }

 private:
  enum class Input { kBytes, kTimedOut, kNone, kEnded };

  // Waits for keys, at most kEscapeWaitMs while a key's bytes are pending,
  // drawing anew when the hold wakes it; what came is added to `pending_`.
  Input ReadInput() {
    pollfd fds[] = {{input_fd_, POLLIN, 0}, {hold_.WakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, pending_.empty() ? -1 : kEscapeWaitMs);
    if (ready == 0) return Input::kTimedOut;
    if (ready < 0) {
      if (errno != EINTR) throw RuntimeFailure(FailureNumber::kDeviceIo);
      return Input::kNone;
    }
    if (fds[1].revents != 0 && hold_.TakeWake()) DrawAnew();
    if (fds[0].revents == 0) return Input::kNone;
    char bytes[256];
    const ssize_t got = ::read(input_fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::kNone;
    if (got <= 0) return Input::kEnded;
    pending_.append(bytes, static_cast<std::size_t>(got));
    return Input::kBytes;
  }

  // Takes the whole keys from `pending_` and moves the page by them, then
  // draws the page once; false when a key closes the view.
  bool ActOnKeys(bool more_may_come) {
    bool moved = false;
    while (!pending_.empty()) {
      const DecodedKey key = DecodeKey(pending_, keys_, more_may_come);
      if (key.used == 0) break;
      pending_.erase(0, key.used);
      if (key.key == PagerKey::kClose) return false;
      if (key.key == PagerKey::kMove) {
        view_.Move(key.move);
        moved = true;
      }
    }
    if (moved) WriteAll(output_fd_, view_.Frame(frame_strings_));
    return true;
  }

  void DrawAnew() {
    view_.Resize(ScreenSizeOf(output_fd_, terminfo_.Strings()));
    WriteAll(output_fd_, terminfo_.Strings().clear + view_.Frame(frame_strings_));
  }

  int input_fd_;
  int output_fd_;
  const TerminalHold& hold_;
  const Terminfo& terminfo_;
  PagedLongView& view_;
  const std::vector<KeySequence> keys_;
  const FrameStrings frame_strings_;
  std::string pending_;
};

}  // namespace

bool ShowPaged(int input_fd, int output_fd, std::u16string_view top, std::u16string_view body,
               const OutputCharset& charset) {
  if (!::isatty(input_fd) || !::isatty(output_fd)) return false;
  const std::optional<Terminfo> terminfo = Terminfo::ForTerminal(output_fd);
  if (!terminfo) return false;
  const ScreenSize size = ScreenSizeOf(output_fd, terminfo->Strings());
  if (size.rows <= 0 || size.columns <= 0) return false;
  PagedLongView view(top, body, size, charset);
  if (view.Fits()) return false;
  const TerminalHold hold(input_fd, output_fd, terminfo->Strings());
  Pager(input_fd, output_fd, hold, *terminfo, view).Run();
  return true;
}

}  // namespace zprava
