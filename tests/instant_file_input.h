#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "system/file_input.h"

namespace zprava {

// The system's files and calendar, with a steady clock that sleeping moves
// on at once: a file just written is read as soon as it has looked the same
// for the quiet time, and a busy one gives up without the wait.
class InstantFileInput : public FileInput {
 public:
  std::unique_ptr<OpenedFile> Open(std::string_view name) override {
    return SystemFileInput().Open(name);
  }
  SteadyTime SteadyNow() override { return SteadyTime(slept_); }
  WallTime WallNow() override { return SystemFileInput().WallNow(); }
  void Sleep(std::chrono::milliseconds time) override { slept_ += time; }

  std::chrono::milliseconds slept() const { return slept_; }

 private:
  std::chrono::milliseconds slept_{};
};

}  // namespace zprava
