#include "engine/store/user_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace engine {

UserFolderLock::UserFolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem_ = "cannot open '" + path_.string() + "': " + std::generic_category().message(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    takenByAnother_ = error == EWOULDBLOCK;
    if (takenByAnother_) {
      // The holder wrote its process id into the file: name it, for whoever reads the log.
      char buffer[32] = {};
      const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
      std::string_view holder(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.remove_suffix(1);
      problem_ = "'" + path_.string() + "' is held by " +
                 (holder.empty() ? std::string("another process") : "process " + std::string(holder));
    } else {
      problem_ = "cannot lock '" + path_.string() + "': " + std::generic_category().message(error);
    }
    ::close(fd);
    return;
  }
  fd_ = fd;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
}

UserFolderLock::~UserFolderLock() {
  // Closing the file gives the lock up; the file stays, so that the next game need not create it.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
