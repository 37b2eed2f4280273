// A window procedure's failure ends the dialog, and the first one is the one
// Show throws: what runs after it through the guard does not run at all.
#include "win32/guarded_callback.h"

#include <gtest/gtest.h>

#include <exception>

#include "system/failure.h"

namespace zprava {
namespace {

FailureNumber NumberOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const RuntimeFailure& kept) {
    return kept.number();
  }
}

TEST(RunGuarded, KeepsTheFirstFailureAndRunsNothingAfterIt) {
  // A message-only window, which needs no display.
  const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  std::exception_ptr failure;
  int runs = 0;
  RunGuarded(window, failure, [&] { ++runs; });
  RunGuarded(window, failure, [&] {
    ++runs;
    throw RuntimeFailure(FailureNumber::kOutOfMemory);
  });
  RunGuarded(window, failure, [&] {
    ++runs;
    throw RuntimeFailure(FailureNumber::kDeviceIo);
  });
  DestroyWindow(window);

  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(failure);
  EXPECT_EQ(NumberOf(failure), FailureNumber::kOutOfMemory);
}

}  // namespace
}  // namespace zprava
