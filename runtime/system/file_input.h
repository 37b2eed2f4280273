#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zprava {

// A moment by the calendar clock, which file times are kept by.
using WallTime = std::chrono::sys_time<std::chrono::nanoseconds>;
// A moment by a clock that only goes forward, which bounds the waits.
using SteadyTime = std::chrono::time_point<std::chrono::steady_clock, std::chrono::nanoseconds>;

// What one look at an open file tells of it.
struct FileLook {
  std::uint64_t volume = 0;  // with `file`, which file it is
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  WallTime written{};  // when its bytes last changed
  WallTime changed{};  // when anything of it last changed, a rename or its bytes

  bool operator==(const FileLook&) const = default;
};

// A file open for reading, closed when destroyed.
class OpenedFile {
 public:
  virtual ~OpenedFile() = default;
  // Throws RuntimeFailure for anything but a regular file; nullopt while the
  // file system cannot say for now (a network file replaced on the server).
  virtual std::optional<FileLook> Look() = 0;
  // Reads up to `room` bytes on from the last: how many, 0 at the end, or
  // nullopt while another process's lock holds them. Throws RuntimeFailure
  // when the read fails otherwise.
  virtual std::optional<std::size_t> ReadSome(char* buffer, std::size_t room) = 0;
};

// The system's files and clocks, a seam that lets tests change a file
// between two looks and pass time without waiting.
class FileInput {
 public:
  virtual ~FileInput() = default;
  // Opens for reading, sharing the file with anyone who reads, writes,
  // renames or deletes it meanwhile. Throws RuntimeFailure: kFileNotFound for
  // a missing file (a dangling link included), another number when the file
  // cannot be read; nullptr while another process holds it without sharing.
  virtual std::unique_ptr<OpenedFile> Open(std::string_view name) = 0;
  virtual SteadyTime SteadyNow() = 0;
  virtual WallTime WallNow() = 0;
  virtual void Sleep(std::chrono::milliseconds time) = 0;
};

// This system's files and clocks.
FileInput& SystemFileInput();

// How long a file must have been left alone before it is read: longer than
// a writer pauses between the parts of one version.
inline constexpr std::chrono::milliseconds kQuietTime{250};
// The most a launch waits for a file that is busy or changing.
inline constexpr std::chrono::milliseconds kMostWait{2000};
// The pause before a busy file is tried again.
inline constexpr std::chrono::milliseconds kBusyPause{50};

// Reads a regular file whole, as one version of it: its bytes as they stood
// at one moment, never some of one version and some of another. A file that
// changed less than kQuietTime ago is waited for until it has been left
// alone that long, and read again when it changed while it was read; a
// file another process holds or locks is tried again after kBusyPause.
// These waits end after kMostWait in all: in its last quarter second a read
// that no change overlapped is taken even from a file never left alone (but
// never an empty file that was not empty a moment before), and after it the
// file's busy state throws kPermissionDenied.
//
// A missing file (a dangling link included) throws kFileNotFound, and
// anything that is not a regular file (directory, FIFO, device, socket) or
// cannot be read another failure, at once. A file of more than
// `most_bytes`, as it stands before reading or as it turns out while being
// read (it may be growing), throws kOutOfMemory, and no more than
// `most_bytes` and one are ever held of it.
std::string ReadWholeFile(FileInput& input, std::string_view name, std::size_t most_bytes);

}  // namespace zprava
