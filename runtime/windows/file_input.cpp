#include "system/file_input.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "system/failure.h"

namespace zprava {
namespace {

// Another process holds the file without sharing it (an editor while it
// saves), or locks the part of it being read.
bool IsBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

FailureNumber FailureForError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FailureNumber::kFileNotFound;
    case ERROR_ACCESS_DENIED:  // a directory, among others
      return FailureNumber::kPermissionDenied;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return FailureNumber::kOutOfMemory;
    default:
      return FailureNumber::kPathFileAccess;
  }
}

// File times count 100 ns from 1601, the calendar clock's from 1970.
WallTime WallTimeOf(std::int64_t file_time) {
  constexpr std::int64_t kFrom1601To1970 = 116'444'736'000'000'000;
  return WallTime(std::chrono::nanoseconds((file_time - kFrom1601To1970) * 100));
}

WallTime WallTimeOf(FILETIME time) {
  return WallTimeOf(static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime));
}

class WindowsFile final : public OpenedFile {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;
  ~WindowsFile() override { CloseHandle(handle_); }

  // Devices, pipes and consoles are refused before anything is read.
  std::optional<FileLook> Look() override {
    if (GetFileType(handle_) != FILE_TYPE_DISK) {
      throw RuntimeFailure(FailureNumber::kPathFileAccess);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(handle_, &info) ||
        !GetFileInformationByHandleEx(handle_, FileBasicInfo, &times, sizeof times)) {
      if (IsBusy(GetLastError())) return std::nullopt;
      throw RuntimeFailure(FailureNumber::kPathFileAccess);
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      throw RuntimeFailure(FailureNumber::kPathFileAccess);
    }
    const WallTime written = WallTimeOf(info.ftLastWriteTime);
    // File systems without a change time (FAT) give 0.
    const WallTime changed =
        times.ChangeTime.QuadPart == 0 ? written : WallTimeOf(times.ChangeTime.QuadPart);
    return FileLook{
        .volume = info.dwVolumeSerialNumber,
        .file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
        .size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
        .written = written,
        .changed = changed};
  }

  std::optional<std::size_t> ReadSome(char* buffer, std::size_t room) override {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(std::min<std::size_t>(room, 1U << 30)), &got,
                  nullptr)) {
      if (IsBusy(GetLastError())) return std::nullopt;
      throw RuntimeFailure(FailureNumber::kDeviceIo);
    }
    return got;
  }

 private:
  HANDLE handle_;
};

class WindowsFileInput final : public FileInput {
 public:
  // Others may go on reading and writing the notice while it is read, and an
  // administrator may rename it or replace it by another.
  std::unique_ptr<OpenedFile> Open(std::string_view name) override {
    const std::wstring wide_name(name.begin(), name.end());  // the name is ASCII
    HANDLE handle = CreateFileW(wide_name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return std::make_unique<WindowsFile>(handle);
    const DWORD error = GetLastError();
    if (IsBusy(error)) return nullptr;
    throw RuntimeFailure(FailureForError(error));
  }

  SteadyTime SteadyNow() override {
    return SteadyTime(std::chrono::milliseconds(GetTickCount64()));
  }

  WallTime WallNow() override {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return WallTimeOf(now);
  }

  void Sleep(std::chrono::milliseconds time) override { ::Sleep(static_cast<DWORD>(time.count())); }
};

}  // namespace

FileInput& SystemFileInput() {
  static WindowsFileInput input;
  return input;
}

}  // namespace zprava
