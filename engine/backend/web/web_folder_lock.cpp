// The browser build's UserFolderLock: the page's storage is the user folder, and the browser's
// tabs of the page are the games that could share it. The page takes the lock before the module
// starts (web_tab_lock.js); this reads what it found.

#include <cstdlib>
#include <string>

#include "engine/backend/web/js_imports.h"
#include "engine/store/user_folder_lock.h"

namespace engine {

UserFolderLock::UserFolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
  switch (picstack_tab_lock_state()) {
    case 0:
      fd_ = 0;
      break;
    case 1: {
      takenByAnother_ = true;
      char* holder = picstack_tab_lock_holder();
      problem_ = "the page's storage is held by " + std::string(holder ? holder : "another tab of this page");
      std::free(holder);
      break;
    }
    default:
      problem_ = "this browser gives no way to tell another tab of this page (no Web Locks, no storage)";
      break;
  }
}

// The browser gives the lock up with the tab.
UserFolderLock::~UserFolderLock() = default;

}  // namespace engine
