// The system's files changed by another hand between the two looks at them.
#include "system/file_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <system_error>

#include "instant_file_input.h"

namespace zprava {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Calls `change` once, when the first file opened is first read from.
class ChangedWhileRead final : public InstantFileInput {
 public:
  explicit ChangedWhileRead(std::function<void()> change) : change_(std::move(change)) {}

  std::unique_ptr<OpenedFile> Open(std::string_view name) override {
    return std::make_unique<File>(InstantFileInput::Open(name), change_);
  }

 private:
  class File final : public OpenedFile {
   public:
    File(std::unique_ptr<OpenedFile> file, std::function<void()>& change)
        : file_(std::move(file)), change_(change) {}
    std::optional<FileLook> Look() override { return file_->Look(); }
    std::optional<std::size_t> ReadSome(char* buffer, std::size_t room) override {
      if (change_) std::exchange(change_, nullptr)();
      return file_->ReadSome(buffer, room);
    }

   private:
    std::unique_ptr<OpenedFile> file_;
    std::function<void()>& change_;
  };

  std::function<void()> change_;
};

class FileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    do {
      folder_ = fs::temp_directory_path() / ("zprava-files-" + std::to_string(random()));
    } while (!fs::create_directory(folder_));
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(FileInputTest, ReadsOneWholeVersionWhenTheFileChangesWhileRead) {
  const std::string old_version =
      "Version A, first line\r\n" + std::string(4000, 'a') + "\r\nA end";
  const std::string new_version = "Version B\r\n" + std::string(9000, 'b') + "\r\nB end";
  const fs::path notice = folder_ / "Zprava.ini", other = folder_ / "new.ini";
  struct ChangeCase {
    const char* what;
    std::function<void()> change;
    const std::string& read;
    bool waits;  // once more, for the quiet time after the change
  };
  const ChangeCase cases[] = {
      {"rewritten in place", [&] { Write(notice, new_version); }, new_version, true},
      {"cut short", [&] { Write(notice, old_version.substr(0, 100)); }, old_version.substr(0, 100),
       true},
      // Windows refuses to replace a file that is open, unless the rename
      // asks for POSIX semantics; either way the old version is read.
      {"replaced by another file renamed over it",
       [&] {
         Write(other, new_version);
         std::error_code refused;
         fs::rename(other, notice, refused);
       },
       old_version, false},
      // Which an administrator may do while users read it, wherever.
      {"renamed away", [&] { fs::rename(notice, other); }, old_version, false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write(notice, old_version);
    ChangedWhileRead files(c.change);
    EXPECT_EQ(ReadWholeFile(files, notice.string(), 1 << 20), c.read);
    // The file just written waits its quiet time before the first read.
    EXPECT_EQ(files.slept() > kQuietTime, c.waits);
    fs::remove(notice);
    fs::remove(other);
  }
}

}  // namespace
}  // namespace zprava
