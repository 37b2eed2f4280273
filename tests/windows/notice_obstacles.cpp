#include "notice_obstacles.h"

#include <filesystem>

namespace zprava {

namespace fs = std::filesystem;

std::vector<NoticeObstacle> NoticeObstacles() {
  return {
      {"directory",
       [] {
         fs::create_directory("Zprava.ini");
         return std::shared_ptr<void>();
       }},
  };
}

// Making symbolic links takes a privilege ordinary users lack.
bool LinkNoticeToNowhere() { return false; }

bool LinkNoticeToFileLongerThanItsSize() { return false; }

}  // namespace zprava
