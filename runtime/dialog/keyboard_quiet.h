#pragma once

#include <chrono>

namespace zprava {

// Whether a key that ends the dialog comes from its reader rather than from
// someone typing into another window when the dialog took the keyboard.
//
// Such a key counts only when the keyboard has been quiet for kQuiet: since
// the dialog took the keyboard, and since the key before it. A typist who
// goes on typing keeps restarting the wait, so no Return or space of theirs
// answers the dialog; once they stop and look, one key answers it at once.
// A second is longer than the gaps between a typist's keys, and shorter
// than anyone takes to see a dialog and decide to answer it.
class KeyboardQuiet {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{1000};

  // The dialog has just taken the keyboard.
  void Restart(Clock::time_point now) noexcept { last_ = now; }

  // A key pressed now, whatever it is; true when it may end the dialog.
  bool KeyPressed(Clock::time_point now) noexcept {
    const bool quiet = now - last_ >= kQuiet;
    last_ = now;
    return quiet;
  }

 private:
  Clock::time_point last_{};
};

}  // namespace zprava
