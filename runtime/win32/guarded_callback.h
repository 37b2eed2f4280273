#pragma once

#include <windows.h>

#include <exception>

namespace zprava {

// Nothing may leave a window procedure by exception: each procedure of ours
// runs its work through RunGuarded, which keeps a failure in `failure` and
// ends the dialog, for the failure to be rethrown once the dialog has gone.
// As on GTK, the first failure wins and nothing of ours runs after it: what
// the failed work left half done is not touched again while the dialog ends.
template <typename Action>
void RunGuarded(HWND dialog, std::exception_ptr& failure, Action action) {
  if (failure) return;
  try {
    action();
  } catch (...) {
    failure = std::current_exception();
    EndDialog(dialog, IDABORT);
  }
}

}  // namespace zprava
