// Which version of a changing or busy file is read, and how long that waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "system/failure.h"
#include "system/file_input.h"

namespace zprava {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

// What stands at the file's name from a moment on.
struct Version {
  enum State { kReadable, kHeld, kLocked, kMissing, kNotAFile };
  // The script clock time from which this version stands at the name. Versions must be in
  // ascending order of `from`, because Current picks the last one whose `from` is not past now.
  // The states work as follows: kHeld makes Open return null, kMissing makes Open throw
  // file-not-found, kNotAFile makes Look throw a path-access failure, and kLocked makes every read
  // fail.
  milliseconds from;
  std::string bytes;
  State state = kReadable;
  std::optional<milliseconds> written = std::nullopt;  // its bytes' time when not `from`
  std::optional<milliseconds> changed = std::nullopt;  // its change time when not `written`
};

// A file that goes through `versions` as time passes, read four bytes a
// millisecond, so that a version may take over in the middle of a read; its
// times kept by a clock `ahead` of the reader's.
class ScriptedFiles final : public FileInput {
 public:
  // `ahead` shifts only the times Look reports, not SteadyNow or WallNow.
  ScriptedFiles(std::vector<Version> versions, milliseconds ahead)
      : versions_(std::move(versions)), ahead_(ahead) {}

  // Finds the first version later than now and steps back one; with none later, `later` is the end
  // and the last version is returned. The first version must start at or before now, and now
  // starts at zero, which is why the scripts begin at -1 min or 0 ms.
  const Version& Current() const {
    auto later = std::find_if(versions_.begin(), versions_.end(),
                              [&](const Version& v) { return v.from > now_; });
    return *(later - 1);
  }

  // Opening takes no script time.
  std::unique_ptr<OpenedFile> Open(std::string_view) override {
    switch (Current().state) {
      case Version::kMissing:
        throw RuntimeFailure(FailureNumber::kFileNotFound);
      case Version::kHeld:
        return nullptr;
      default:
        return std::make_unique<File>(*this);
    }
  }
  // The clock moves only through Sleep and through each ReadSome, so a reader that neither sleeps
  // nor reads sees time stand still.
  SteadyTime SteadyNow() override { return SteadyTime(now_); }
  WallTime WallNow() override { return kEpoch + now_; }
  void Sleep(milliseconds time) override { now_ += time; }

  milliseconds now() const { return now_; }

 private:
  // Wall time and file times both count from this origin, so only `ahead_` separates the two
  // clocks.
  static constexpr WallTime kEpoch = std::chrono::sys_days(std::chrono::year(2026) / 12 / 14);

  class File final : public OpenedFile {
   public:
    explicit File(ScriptedFiles& files) : files_(files) {}

    std::optional<FileLook> Look() override {
      const Version& v = files_.Current();
      if (v.state == Version::kNotAFile) throw RuntimeFailure(FailureNumber::kPathFileAccess);
      // Volume and file are always 1, so a change of version never changes the file's identity;
      // only size and times show it. For example, {1ms, "A, whole", kReadable, -1min, 1ms} keeps
      // the write time at -1 min but moves the change time to 1 ms, as a rename does.
      return FileLook{.volume = 1,
                      .file = 1,
                      .size = v.bytes.size(),
                      .written = files_.FileTime(v.written.value_or(v.from)),
                      .changed = files_.FileTime(v.changed.value_or(v.written.value_or(v.from)))};
    }

    std::optional<std::size_t> ReadSome(char* buffer, std::size_t room) override {
      // Time advances before the version is chosen, so a read issued at 0 ms already sees the
      // version that starts at 1 ms.
      files_.now_ += 1ms;
      const Version& v = files_.Current();
      if (v.state == Version::kLocked) return std::nullopt;
      // Gives at most four bytes a call. The remainder is counted from `at_` clamped to the
      // current version's length, so if a shorter version took over behind `at_` (`at_` 8 against
      // 5 bytes), `got` is 0 and the read looks like the end.
      const std::size_t got =
          std::min({room, std::size_t{4}, v.bytes.size() - std::min(at_, v.bytes.size())});
      // Bytes come from whichever version is current now, at the offset already reached, so a
      // change in the middle of a read splices two versions together.
      std::copy_n(v.bytes.begin() + static_cast<std::ptrdiff_t>(at_), got, buffer);
      at_ += got;
      return got;
    }

   private:
    ScriptedFiles& files_;
    std::size_t at_ = 0;
  };

  // The time Look reports for a script time: origin plus `ahead_` plus `at`.
  WallTime FileTime(milliseconds at) const { return kEpoch + ahead_ + at; }

  std::vector<Version> versions_;
  milliseconds ahead_;
  milliseconds now_{};
};

// Versions every `step` from 0 to 5 s, each of another length.
std::vector<Version> ChangingWithoutEnd(milliseconds step) {
  // "before" at -1 min keeps Current defined at time zero. With a 100 ms step, 50 versions follow
  // it, from 0 to 4900 ms.
  std::vector<Version> versions = {{-1min, "before"}};
  for (milliseconds at = 0ms; at < 5s; at += step) {
    versions.push_back({at, "version " + std::to_string(at.count())});
  }
  return versions;
}

struct VersionCase {
  const char* what;
  std::vector<Version> versions;
  std::string read;                      // what is read, unless
  std::optional<FailureNumber> failure;  // it fails
  // Bounds on the script clock when ReadWholeFile returns or throws, which pin how long the reader
  // waited.
  milliseconds least, most;              // how long it takes
  milliseconds file_clock_ahead = 0ms;
  // Passed as ReadWholeFile's size limit. The last case sets it to 4, below the 8 bytes of "A,
  // whole", and expects kOutOfMemory.
  std::size_t most_bytes = 1000;
};

TEST(ReadWholeFile, ReadsOneVersionOfAChangingFileWithinTheBound) {
  const VersionCase cases[] = {
      {"left alone long ago: read at once", {{-1min, "A, whole"}}, "A, whole", {}, 0ms, 5ms},
      {"empty and left alone: read once it stayed so for a moment",
       {{-1min, ""}},
       "",
       {},
       50ms,
       51ms},
      {"cut to nothing, its times not yet set, then written: the whole is read",
       {{-1min, "A, whole"}, {0ms, "", Version::kReadable, -1min}, {1ms, ""}, {2ms, "B, whole"}},
       "B, whole",
       {},
       252ms,
       256ms},
      {"saved 100 ms ago: read once left alone for the quiet time",
       {{-100ms, "B, whole"}},
       "B, whole",
       {},
       150ms,
       155ms},
      {"truncated, half written, paused, then the rest: the whole is read",
       {{-1min, "A, whole"}, {-10ms, ""}, {0ms, "B, ha"}, {100ms, "B, half and rest"}},
       "B, half and rest",
       {},
       350ms,
       360ms},
      {"changed between the two looks: read again once quiet",
       {{-1min, "A, the old version"}, {2ms, "B, the new one"}},
       "B, the new one",
       {},
       252ms,
       262ms},
      {"renamed while read: the bytes read stand",
       {{-1min, "A, whole"}, {1ms, "A, whole", Version::kReadable, -1min, 1ms}},
       "A, whole",
       {},
       0ms,
       5ms},
      {"held without sharing for a second: read after it",
       {{-1min, "A", Version::kHeld}, {1s, "A", Version::kReadable, -1min}},
       "A",
       {},
       1s,
       1s + 55ms},
      {"held for ten seconds: given up at the bound",
       {{-1min, "A", Version::kHeld}, {10s, "A"}},
       "",
       FailureNumber::kPermissionDenied,
       2s,
       2s},
      {"locked while read for a moment: read after it",
       {{-1min, "A, whole", Version::kLocked}, {300ms, "A, whole", Version::kReadable, -1min}},
       "A, whole",
       {},
       300ms,
       360ms},
      {"changed every 100 ms: near the bound, a read no change overlapped",
       ChangingWithoutEnd(100ms),
       "version 1700",
       {},
       1750ms,
       1755ms},
      {"never left alone, then cut to nothing near the bound: not the empty moment",
       [] {
         std::vector<Version> versions = ChangingWithoutEnd(100ms);
         // 51 entries less 32 leaves "before" and the 18 versions from 0 to 1700 ms.
         versions.resize(versions.size() - 32);  // to 1700 ms
         // An empty version carrying an old write time, as a truncation whose times are not yet
         // set.
         versions.push_back({1750ms, "", Version::kReadable, -1min});
         versions.push_back({1760ms, "B, whole"});
         return versions;
       }(),
       "B, whole",
       {},
       1800ms,
       1805ms},
      {"changed every millisecond: no read is one version, given up at the bound",
       ChangingWithoutEnd(1ms), "", FailureNumber::kPermissionDenied, 2s, 2s + 5ms},
      {"the file's clock an hour ahead: read once it looked the same for the quiet time",
       {{-1min, "A, whole"}},
       "A, whole",
       {},
       250ms,
       255ms,
       1h},
      {"missing: at once",
       {{-1min, "", Version::kMissing}},
       "",
       FailureNumber::kFileNotFound,
       0ms,
       0ms},
      {"not a regular file: at once",
       {{-1min, "", Version::kNotAFile}},
       "",
       FailureNumber::kPathFileAccess,
       0ms,
       0ms},
      {"larger than allowed: at once",
       {{-1min, "A, whole"}},
       "",
       FailureNumber::kOutOfMemory,
       0ms,
       0ms,
       0ms,
       4},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFiles files(c.versions, c.file_clock_ahead);
    // A returned read must match `read` with no failure expected, and a throw must carry
    // `failure`. The time bounds are checked after either outcome.
    try {
      EXPECT_EQ(ReadWholeFile(files, "Zprava.ini", c.most_bytes), c.read);
      EXPECT_FALSE(c.failure);
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number(), c.failure);
    }
    EXPECT_GE(files.now(), c.least);
    EXPECT_LE(files.now(), c.most);
  }
}

}  // namespace
}  // namespace zprava
