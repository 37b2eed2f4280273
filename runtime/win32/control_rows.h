#pragma once

#include <windows.h>

#include <string_view>

#include "win32/soft_rows.h"

namespace zprava {

// `display` cut into rows as wide as the multiline edit control `control`
// lays out, measured in its font by the system's script processor as the
// control measures it, so that the control never has to wrap a long line
// itself: it wraps a line by measuring it again from each row's start, which
// takes time growing with the square of the line's length. Throws
// RuntimeFailure when the control cannot be measured.
SoftRows RowsForControl(HWND control, std::u16string_view display);

}  // namespace zprava
