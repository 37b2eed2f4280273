#include "dialog/keyboard_quiet.h"

#include <gtest/gtest.h>

#include <vector>

namespace zprava {
namespace {

using std::chrono::milliseconds;

struct QuietCase {
  const char* name;
  std::vector<int> keys_ms;  // when each key is pressed, after the dialog took the keyboard
  std::vector<bool> counts;  // whether each may end the dialog
};

// A reader waits a moment and answers with one key; a typist's keys go on
// restarting the wait, however long they go on for, until they stop.
const QuietCase kCases[] = {
    {"reader after a glance", {1000}, {true}},
    {"key as the dialog appears", {300}, {false}},
    {"typist, then one key after stopping",
     {100, 400, 900, 1300, 1800, 2200, 3300},
     {false, false, false, false, false, false, true}},
    {"second key too soon after the first", {1200, 1900}, {true, false}},
    {"key held down and repeating",
     {50, 80, 110, 140, 170, 1169, 2169},
     {false, false, false, false, false, false, true}},
};

TEST(KeyboardQuietTest, KeysCountOnlyAfterQuiet) {
  for (const QuietCase& c : kCases) {
    SCOPED_TRACE(c.name);
    KeyboardQuiet quiet;
    const KeyboardQuiet::Clock::time_point taken{std::chrono::hours(5)};
    quiet.Restart(taken);
    for (std::size_t i = 0; i < c.keys_ms.size(); ++i) {
      EXPECT_EQ(quiet.KeyPressed(taken + milliseconds(c.keys_ms[i])), c.counts[i]) << "key " << i;
    }
  }
}

TEST(KeyboardQuietTest, TakingTheKeyboardAgainRestartsTheWait) {
  KeyboardQuiet quiet;
  const KeyboardQuiet::Clock::time_point taken{std::chrono::hours(5)};
  quiet.Restart(taken);
  quiet.Restart(taken + milliseconds(5000));  // lost the focus and took it back
  EXPECT_FALSE(quiet.KeyPressed(taken + milliseconds(5500)));
}

}  // namespace
}  // namespace zprava
