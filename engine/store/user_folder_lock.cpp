#include "engine/store/user_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "engine/core/quoted.h"

namespace engine {
namespace {

// What a file that is not a regular one is, in words.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

}  // namespace

UserFolderLock::UserFolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
  // The lock file is written (truncated, then given the game's process id): a link must not lead
  // that write to a file elsewhere, nor create one where it points, and opening a FIFO must not wait.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int error = errno;
    problem_ = error == ELOOP ? "'" + path_.string() + "' is a symbolic link, which the game does not follow"
                              : "cannot open '" + path_.string() + "': " + std::generic_category().message(error);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem_ = "'" + path_.string() + "' is " + kindOf(info.st_mode) + ", not a regular file";
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    takenByAnother_ = error == EWOULDBLOCK;
    if (takenByAnother_) {
      // The holder wrote its process id into the file: name it, for whoever reads the log.
      char buffer[64] = {};
      const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
      std::string_view holder(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.remove_suffix(1);
      const bool pid = !holder.empty() && holder.size() <= 20 &&
                       std::all_of(holder.begin(), holder.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      problem_ = "'" + path_.string() + "' is held by " +
                 (pid             ? "process " + std::string(holder)
                  : holder.empty() ? std::string("another process")
                                   : "another process (the file holds " + quotedPrefix(holder, 32) + ")");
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
