#pragma once
// UserFolderLock: one game at a time on a user folder. Two games writing the same progress would
// interleave it (levels skipped or played twice, completions counted twice), so the first takes an
// exclusive lock on a file in the folder for as long as it runs, and a second one sees it taken.
// In the browser the folder is the page's storage and the lock is held across the page's tabs
// (backend/web/web_folder_lock.cpp); each build links one implementation.

#include <filesystem>
#include <string>

namespace engine {

class UserFolderLock {
 public:
  static constexpr const char* kFileName = "picstack.lock";

  // Tries to take the lock on `folder` (which must exist); never waits for it. The lock file is
  // opened without following a link, and anything but a regular file is refused (not held).
  explicit UserFolderLock(const std::filesystem::path& folder);
  ~UserFolderLock();  // gives the lock up
  UserFolderLock(const UserFolderLock&) = delete;
  UserFolderLock& operator=(const UserFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another process (or another engine of this one) holds the lock.
  bool takenByAnother() const { return takenByAnother_; }
  // Why the lock is not held: who holds it, or what the system said.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool takenByAnother_ = false;
  std::string problem_;
};

}  // namespace engine
