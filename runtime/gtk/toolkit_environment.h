#pragma once

namespace zprava {

// Sets the environment the toolkit reads as it starts, before gtk_init: the
// backends it may use, OpenGL left closed, the session's activation token,
// and nothing written under HOME where the session gives no place for it.
// What the user has set still wins.
void PrepareToolkitEnvironment();

}  // namespace zprava
