#include "system/file_input.h"

#include <algorithm>
#include <utility>

#include "system/failure.h"
#include "system/read_to_end.h"

namespace zprava {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using namespace std::chrono_literals;

constexpr milliseconds kEmptySettleTime = 50ms;
// The last part of kMostWait, in which a file that is never left alone is
// read all the same, and the short pause after a read a change overlapped.
constexpr milliseconds kHurriedTime = 250ms;
constexpr milliseconds kHurriedPause = 5ms;

// Whether the bytes read between two looks at one open file are one
// version: its size and write time as they were. A rename changes the
// file's change time but not its bytes, and may lose its volume (wine gives
// a renamed file's volume serial as 0), so the file's number is enough.
bool SameBytes(const FileLook& before, const FileLook& after) {
  return before.file == after.file && before.size == after.size && before.written == after.written;
}

// How long a file must still be left alone before it counts as quiet. By the
// calendar clock, its last change must lie kQuietTime in the past; where the
// file's times lie ahead of our clock (a file server's clock may run ahead),
// they tell nothing, and the same look seen for kQuietTime settles it. When
// `hurried`, any file counts at once.
//
// But a file cut short shows its new size a moment before its new times
// (ext4 sets them after freeing the blocks), so a writer's truncation looks
// like an empty file left alone long ago: an empty file counts only once it
// has looked the same for kEmptySettleTime, hurried or not.
class QuietWatch {
 public:
  nanoseconds WaitLeft(const FileLook& look, WallTime wall_now, SteadyTime now, bool hurried) {
    if (look != seen_) {  // also when nothing was seen yet
      seen_ = look;
      first_seen_ = now;
    }
    const nanoseconds seen_for = now - first_seen_;
    nanoseconds left = hurried ? nanoseconds::zero() : kQuietTime - seen_for;
    const nanoseconds age = wall_now - std::max(look.written, look.changed);
    if (age >= nanoseconds::zero()) left = std::min(left, kQuietTime - age);
    if (look.size == 0) left = std::max(left, kEmptySettleTime - seen_for);
    return std::max(left, nanoseconds::zero());
  }

 private:
  std::optional<FileLook> seen_;
  SteadyTime first_seen_{};
};

class WholeFileReader {
 public:
  WholeFileReader(FileInput& input, std::string_view name, std::size_t most_bytes)
      : input_(input), name_(name), most_bytes_(most_bytes) {}

  std::string Read() {
    const SteadyTime deadline = input_.SteadyNow() + kMostWait;
    const SteadyTime hurried_from = deadline - kHurriedTime;
    for (SteadyTime now = input_.SteadyNow(); now < deadline; now = input_.SteadyNow()) {
      if (std::optional<std::string> bytes = TryOnce(now >= hurried_from)) {
        return std::move(*bytes);
      }
      // A wait for quiet ends where hurrying begins.
      now = input_.SteadyNow();
      const nanoseconds wait =
          std::min(wait_, (now < hurried_from ? hurried_from : deadline) - now);
      if (wait > nanoseconds::zero()) input_.Sleep(std::chrono::ceil<milliseconds>(wait));
    }
    throw RuntimeFailure(FailureNumber::kPermissionDenied);
  }

 private:
  // One open, look and read: the bytes when they are one version of a file
  // left alone long enough (or, when `hurried`, of any file), else nullopt
  // with `wait_` set to how long to wait before the next try.
  std::optional<std::string> TryOnce(bool hurried) {
    wait_ = kBusyPause;
    const std::unique_ptr<OpenedFile> file = input_.Open(name_);
    if (!file) return std::nullopt;
    const std::optional<FileLook> before = file->Look();
    if (!before) return std::nullopt;
    wait_ = quiet_.WaitLeft(*before, input_.WallNow(), input_.SteadyNow(), hurried);
    if (wait_ > nanoseconds::zero()) return std::nullopt;
    bool busy = false;
    std::string bytes = ReadToEnd(before->size, most_bytes_, [&](char* buffer, std::size_t room) {
      const std::optional<std::size_t> got = file->ReadSome(buffer, room);
      busy = busy || !got;
      return got.value_or(0);
    });
    wait_ = busy ? kBusyPause : hurried ? kHurriedPause : milliseconds(0);
    const std::optional<FileLook> after = busy ? std::nullopt : file->Look();
    // A change while reading shows in the next look, which waits for quiet.
    if (!after || !SameBytes(*before, *after)) return std::nullopt;
    return bytes;
  }

  FileInput& input_;
  std::string_view name_;
  std::size_t most_bytes_;
  QuietWatch quiet_;
  nanoseconds wait_{};
};

}  // namespace

std::string ReadWholeFile(FileInput& input, std::string_view name, std::size_t most_bytes) {
  return WholeFileReader(input, name, most_bytes).Read();
}

}  // namespace zprava
