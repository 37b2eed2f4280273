// Main's routing: which dialog, if any, each situation shows, and the exit status.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "instant_file_input.h"
#include "main_procedure.h"
#include "notice.h"
#include "notice_obstacles.h"
#include "system/failure.h"
#include "system/file_input.h"

namespace zprava {
namespace {

namespace fs = std::filesystem;

// More than any notice these tests write needs.
constexpr std::uint64_t kPlentyOfMemory = std::uint64_t{1} << 40;

// Records each body, then runs respond, so a test can make showing fail by throwing; the body is
// stored before respond runs, so a dialog that throws still counts as shown once.
class FakeDialog final : public NoticeDialog {
 public:
  std::function<void()> respond = [] {};
  std::vector<std::u16string> bodies;

  void Show(DialogContent content) override {
    EXPECT_EQ(content.caption, u"Tibrel");
    // rfind from position 0 returns 0 only when the header starts with the prefix.
    EXPECT_EQ(content.header.rfind(u"Zpráva: ", 0), 0U);
    bodies.push_back(std::move(content.body));
    respond();
  }

  std::u16string OnlyBody() const {
    EXPECT_EQ(bodies.size(), 1U);
    // An empty list returns a placeholder instead of indexing it, so a missing dialog fails the
    // comparison rather than crashing.
    return bodies.empty() ? u"<no dialog>" : bodies[0];
  }
};

// Runs each test in a fresh empty directory.
class MainTest : public ::testing::Test {
 protected:
  // create_directory returns false when the name already exists, so random names are tried until a
  // new directory is made; Main reads "Zprava.ini" relative to the current directory, hence the
  // change into it.
  void SetUp() override {
    saved_ = fs::current_path();
    std::random_device random;
    do {
      directory_ = fs::temp_directory_path() / ("zprava-main-" + std::to_string(random()));
    } while (!fs::create_directory(directory_));
    fs::current_path(directory_);
  }
  void TearDown() override {
    // Leaves the test directory before removing it, so the process never stays inside a directory
    // that no longer exists.
    fs::current_path(saved_);
    fs::remove_all(directory_);
  }
  static void WriteNotice(const std::string& bytes) {
    std::ofstream("Zprava.ini", std::ios::binary) << bytes;
  }

  FakeDialog dialog_;
  InstantFileInput files_;

 private:
  fs::path saved_, directory_;
};

TEST_F(MainTest, ShowsTheNoticeWithCommasForSemicolons) {
  WriteNotice("\r\nDobrý den; kolegové,\"porada, 9:00\"\r\n");
  EXPECT_EQ(Main(dialog_, kPlentyOfMemory, files_), kNoticeShown);
  EXPECT_EQ(dialog_.OnlyBody(), u"Dobrý den, kolegové\r\nporada, 9:00");
}

TEST_F(MainTest, EmptyNoticeShowsTheHeaderAlone) {
  WriteNotice("");
  EXPECT_EQ(Main(dialog_, kPlentyOfMemory, files_), kNoticeShown);
  EXPECT_EQ(dialog_.OnlyBody(), u"");
}

TEST_F(MainTest, MissingOrDanglingFileShowsTheNotFoundNotice) {
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling link" : "no file");
    // Where no dangling link can be made, that case is skipped rather than failed.
    if (dangling && !LinkNoticeToNowhere()) continue;
    FakeDialog dialog;
    EXPECT_EQ(Main(dialog, kPlentyOfMemory, files_), kNotFoundShown);
    EXPECT_EQ(dialog.OnlyBody(), u"Soubor 'Zprava.ini' nenalezen.");
  }
  // A missing file is reported at once, without sleeping through any quiet time.
  EXPECT_EQ(files_.slept(), std::chrono::milliseconds(0));
}

TEST_F(MainTest, WhatIsNotARegularFileEndsSilentlyAtOnce) {
  for (const NoticeObstacle& obstacle : NoticeObstacles()) {
    SCOPED_TRACE(obstacle.what);
    {
      // The obstacle stays in place while held is alive and is released at the end of the block,
      // before the path is removed.
      const std::shared_ptr<void> held = obstacle.place();
      FakeDialog dialog;
      // A fresh file input per obstacle makes slept count only this run.
      InstantFileInput files;
      EXPECT_EQ(Main(dialog, kPlentyOfMemory, files), kEndedSilently);
      EXPECT_TRUE(dialog.bodies.empty());
      EXPECT_EQ(files.slept(), std::chrono::milliseconds(0));
    }
    fs::remove_all("Zprava.ini");
  }
}

TEST_F(MainTest, FailureWhileShowingTheNotFoundNoticeEndsSilently) {
  // No notice is written, so this is the not-found dialog failing, with a runtime failure and then
  // with running out of memory.
  dialog_.respond = [] { throw RuntimeFailure(FailureNumber::kDeviceIo); };
  EXPECT_EQ(Main(dialog_, kPlentyOfMemory, files_), kEndedSilently);
  dialog_.respond = [] { throw std::bad_alloc(); };
  EXPECT_EQ(Main(dialog_, kPlentyOfMemory, files_), kEndedSilently);
}

TEST_F(MainTest, FailureOfTheNoticeDialogEndsWithoutAnotherDialog) {
  WriteNotice("x");
  dialog_.respond = [] { throw RuntimeFailure(FailureNumber::kDeviceIo); };
  EXPECT_EQ(Main(dialog_, kPlentyOfMemory, files_), kEndedSilently);
  // Exactly one body: the failed notice dialog is not followed by a dialog reporting its failure.
  EXPECT_EQ(dialog_.bodies.size(), 1U);
}

// A notice needs 3 bytes for each byte of its file while it is read, and 2
// more for each delimiter; it is read only if that fits in half of the
// memory available.
TEST_F(MainTest, NoticeOverHalfTheAvailableMemoryEndsSilently) {
  constexpr std::size_t kMiB = 1 << 20;
  struct BudgetCase {
    const char* what;
    std::string file;
    std::uint64_t available;
    ExitStatus status;
  };
  // Worked: 1 MiB of letters needs 3 MiB, under the 4 MiB half of 8 MiB but refused at exactly the
  // 3 MiB half of 6 MiB; 1 MiB of commas needs 3 + 2 = 5 MiB, over the half of 8 MiB but under the
  // 5.5 MiB half of 11 MiB; even an empty file is refused with no memory at all.
  const BudgetCase cases[] = {
      {"1 MiB of letters, 8 MiB available", std::string(kMiB, 'a'), 8 * kMiB, kNoticeShown},
      {"1 MiB of letters, 6 MiB available", std::string(kMiB, 'a'), 6 * kMiB, kEndedSilently},
      {"1 MiB of commas, 8 MiB available", std::string(kMiB, ','), 8 * kMiB, kEndedSilently},
      {"1 MiB of commas, 11 MiB available", std::string(kMiB, ','), 11 * kMiB, kNoticeShown},
      {"empty file, no memory at all", "", 0, kEndedSilently},
      {"a few letters, 1 KiB available", "Dobrý den", 1024, kNoticeShown},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNotice(c.file);
    FakeDialog dialog;
    EXPECT_EQ(Main(dialog, c.available, files_), c.status);
    EXPECT_EQ(dialog.bodies.size(), c.status == kNoticeShown ? 1U : 0U);
  }
}

// Reading refuses a file over its limit before reading it, and stops as
// soon as it is past the limit when the file reads longer than its size.
TEST_F(MainTest, ReadingStopsPastItsLimit) {
  WriteNotice(std::string(100, 'x'));
  // A limit equal to the file's size is enough; one byte less throws.
  EXPECT_EQ(ReadWholeFile(files_, "Zprava.ini", 100), std::string(100, 'x'));
  EXPECT_THROW(ReadWholeFile(files_, "Zprava.ini", 99), RuntimeFailure);
  fs::remove("Zprava.ini");
  if (!LinkNoticeToFileLongerThanItsSize()) GTEST_SKIP() << "no file reads longer than its size";
  EXPECT_GT(ReadWholeFile(files_, "Zprava.ini", 1 << 20).size(), 512U);
  EXPECT_THROW(ReadWholeFile(files_, "Zprava.ini", 64), RuntimeFailure);
  // Main also refuses such a file with 2048 bytes available instead of showing part of it.
  EXPECT_EQ(Main(dialog_, 2048, files_), kEndedSilently);
  EXPECT_TRUE(dialog_.bodies.empty());
}

}  // namespace
}  // namespace zprava
