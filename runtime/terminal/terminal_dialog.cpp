#include "terminal/terminal_dialog.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>
#include <utility>

#include "system/failure.h"
#include "terminal/pager.h"
#include "terminal/terminal_output.h"
#include "text/display_text.h"

namespace zprava {
namespace {

// Plain text only: no control character reaches the terminal.
void WriteLine(int fd, std::u16string_view text, const OutputCharset& charset) {
  ForEachDisplaySlice(text, DisplayTarget::kTerminal,
                      [&](std::string slice) { WriteAll(fd, charset.FromUtf8(std::move(slice))); });
  WriteAll(fd, charset.FromUtf8("\n"));
}

// Enter acknowledges; end of input or a read error does too. What was typed
// before the notice was on screen (the Enter that ran the login script, keys
// pressed while it loaded) was not typed to answer it.
void WaitForEnter(int fd) {
  ::tcflush(fd, TCIFLUSH);
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return;
  }
}

class TerminalNoticeDialog final : public NoticeDialog {
 public:
  TerminalNoticeDialog(int input_fd, int output_fd, OutputCharset charset)
      : input_fd_(input_fd), output_fd_(output_fd), charset_(std::move(charset)) {
    // A closed reader must surface as a failed write, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
  }

  void Show(DialogContent content) override {
    // "[?]" stands for the question icon.
    const std::u16string caption = std::u16string(u"[?] ").append(content.caption);
    const std::u16string top = std::u16string(caption).append(u"\n").append(content.header);
    if (ShowPaged(input_fd_, output_fd_, top, content.body, charset_)) return;
    WriteLine(output_fd_, caption, charset_);
    WriteLine(output_fd_, content.header, charset_);
    WriteLine(output_fd_, content.body, charset_);
    WriteAll(output_fd_, charset_.FromUtf8("[ OK ]\n"));
    if (::isatty(input_fd_)) WaitForEnter(input_fd_);
  }

 private:
  int input_fd_;
  int output_fd_;
  OutputCharset charset_;
};

}  // namespace

std::unique_ptr<NoticeDialog> MakeTerminalDialog(int input_fd, int output_fd,
                                                 OutputCharset charset) {
  return std::make_unique<TerminalNoticeDialog>(input_fd, output_fd, std::move(charset));
}

std::unique_ptr<NoticeDialog> OpenTerminalDialog(const DialogSettings&) {
  return MakeTerminalDialog(STDIN_FILENO, STDOUT_FILENO, OutputCharset::OfUserSettings());
}

}  // namespace zprava
