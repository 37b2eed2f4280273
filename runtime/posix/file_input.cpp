#include "system/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "posix/file_descriptor.h"
#include "system/failure.h"

namespace zprava {
namespace {

// What a file that is held or replaced for a moment gives: a lease or a
// mandatory lock another process holds (EAGAIN, EWOULDBLOCK being the same
// here), a network file system's busy file or stale handle.
bool IsBusy(int error) { return error == EAGAIN || error == EBUSY || error == ESTALE; }

FailureNumber FailureForOpenError(int error) {
  switch (error) {
    case ENOENT:
      return FailureNumber::kFileNotFound;
    case EACCES:
    case EPERM:
      return FailureNumber::kPermissionDenied;
    case ENOMEM:
      return FailureNumber::kOutOfMemory;
    default:
      return FailureNumber::kPathFileAccess;
  }
}

WallTime WallTimeOf(const timespec& time) {
  return WallTime(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

class PosixFile final : public OpenedFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}

  // Refuses FIFOs and devices before anything is read from them.
  std::optional<FileLook> Look() override {
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) {
      if (IsBusy(errno)) return std::nullopt;
      throw RuntimeFailure(FailureNumber::kPathFileAccess);
    }
    if (!S_ISREG(info.st_mode)) throw RuntimeFailure(FailureNumber::kPathFileAccess);
    return FileLook{.volume = static_cast<std::uint64_t>(info.st_dev),
                    .file = static_cast<std::uint64_t>(info.st_ino),
                    .size = static_cast<std::uint64_t>(info.st_size),
                    .written = WallTimeOf(info.st_mtim),
                    .changed = WallTimeOf(info.st_ctim)};
  }

  // One read, repeated when a signal interrupts it.
  std::optional<std::size_t> ReadSome(char* buffer, std::size_t room) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (IsBusy(errno)) return std::nullopt;
      if (errno != EINTR) throw RuntimeFailure(FailureNumber::kDeviceIo);
    }
  }

 private:
  FileDescriptor fd_;
};

class PosixFileInput final : public FileInput {
 public:
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open, and a
  // file another process holds a lease on from blocking until it lets go.
  std::unique_ptr<OpenedFile> Open(std::string_view name) override {
    const int fd = ::open(std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return std::make_unique<PosixFile>(fd);
    if (IsBusy(errno)) return nullptr;
    throw RuntimeFailure(FailureForOpenError(errno));
  }

  SteadyTime SteadyNow() override { return std::chrono::steady_clock::now(); }

  WallTime WallNow() override {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return WallTimeOf(now);
  }

  void Sleep(std::chrono::milliseconds time) override {
    const std::chrono::nanoseconds wait = time;
    timespec left{.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000),
                  .tv_nsec = static_cast<long>(wait.count() % 1'000'000'000)};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

FileInput& SystemFileInput() {
  static PosixFileInput input;
  return input;
}

}  // namespace zprava
