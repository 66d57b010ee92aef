/*
 * Runs the game as a child process and gathers what it leaves behind: stdout lines from a pipe,
 * stderr from a file, the exit status, and the state saved in two SQLite files. A run goes from
 * spawn through reading and kill to wait, and its stderr file is read before the scratch folder
 * around it is removed. Both line readers collect bytes in pending_ and cut lines off its front,
 * so a part line survives a timeout for the next call. Saved state is read through the engine's
 * stores first, then checked with plain SQLite once those are closed.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

ScratchFolder::ScratchFolder(const std::string& tag) {
  // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
  // names the created folder.
  std::string pattern = (fs::temp_directory_path() / ("picstack-e2e-" + tag + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

GameProcess::GameProcess(const std::vector<std::string>& args, const fs::path& stderrFile, ProcessLimits limits) {
  int fds[2];
  // O_CLOEXEC keeps both original pipe ends out of the game; the dup2 copy on its stdout does not
  // inherit the flag. Returning early leaves pid_ at -1, which started() reports as false.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv{PICSTACK_EXE};
  std::string program = PICSTACK_EXE;
  // A limit is set by the shell, which then becomes the game: the limit holds from its first write.
  if (limits.fileSizeBlocks) {
    program = "/bin/sh";
    // The word after the command string becomes $0 and the arguments appended below become "$@",
    // so no argument is parsed as shell text. exec keeps the process id, so kill() reaches the
    // game itself.
    argv = {"sh", "-c", fmt::format("ulimit -f {} && exec \"$0\" \"$@\"", *limits.fileSizeBlocks), PICSTACK_EXE};
  }
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers reach into argv's strings, so argv must stay unchanged until the spawn call
  // returns.
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, cargv.data(), environ);
  // The parent's write end is closed next whether or not the spawn worked: while it stayed open,
  // reading would never reach the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return;
  }
  pid_ = pid;
  stdoutFd_ = fds[0];
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && !status_) {
    kill();
    wait();
  }
  if (stdoutFd_ >= 0) ::close(stdoutFd_);
}

std::optional<std::string> GameProcess::readLine(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Buffered lines go out before the clock is looked at, so one read that brought several lines
    // serves later calls even with a timeout of zero.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (eof_ || stdoutFd_ < 0) return std::nullopt;
    // Recomputed on each pass, so interruptions and part lines do not extend the wait. A negative
    // value must not reach poll, which would take it as no time limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{stdoutFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eof_ = true;
      // A last line without its line break still counts.
      if (!pending_.empty()) {
        std::string line;
        // The swap empties pending_, so the next call finds eof_ set and returns nothing.
        line.swap(pending_);
        return line;
      }
      return std::nullopt;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::vector<std::string> GameProcess::readAllLines(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::vector<std::string> lines;
  while (Clock::now() < deadline) {
    std::optional<std::string> line =
        readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

void GameProcess::kill() {
  // Once wait() has reaped the child, its process id may belong to another process, hence the
  // status_ check.
  if (pid_ > 0 && !status_) ::kill(pid_, SIGKILL);
}

int GameProcess::wait() {
  if (status_) return *status_;
  if (pid_ <= 0) return -1;
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0)
    if (errno != EINTR) return -1;
  // Exit status 2 gives 2, and SIGKILL, signal 9, gives -9. The result is kept because a reaped
  // child cannot be waited for again.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? -WTERMSIG(raw) : -1;
  return *status_;
}

RunResult runGame(const std::vector<std::string>& args, std::chrono::seconds timeout, ProcessLimits limits) {
  ScratchFolder scratch("stderr");
  const fs::path stderrFile = scratch.path() / "stderr.txt";
  RunResult result;
  {
    GameProcess game(args, stderrFile, limits);
    if (!game.started()) return result;
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // wait() has no timeout.
    result.stdoutLines = game.readAllLines(timeout);
    game.kill();  // nothing when it has ended by itself
    result.exitCode = game.wait();
  }
  result.stderrText = readText(stderrFile);
  return result;
}

namespace {

std::string integrityOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return "ok";
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE the check cannot create a database. A failed open can still hand
  // back a handle, so the message is copied out before that handle is closed.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return "cannot open: " + why;
  }
  std::string answer = "no answer";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    answer = text ? reinterpret_cast<const char*>(text) : "null";
  } else {
    answer = sqlite3_errmsg(db);
  }
  // The statement goes first, since sqlite3_close refuses a connection with an unfinalized
  // statement; finalizing null does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return answer;
}

}  // namespace

std::optional<std::string> FileFollower::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    // Opening anew on each pass also covers a file that does not exist yet: nothing is read and
    // the loop tries again after its sleep.
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    char chunk[4096];
    // A short last chunk makes read fail although bytes arrived, which gcount catches: 5000 new
    // bytes come as 4096 and then 904.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      pending_.append(chunk, static_cast<std::size_t>(in.gcount()));
      offset_ += static_cast<std::uintmax_t>(in.gcount());
    }
    if (pending_.find('\n') != std::string::npos) continue;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool FileFollower::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Lines passed over are consumed, the matching one too, so repeated calls with the same text
  // find successive occurrences.
  while (const std::optional<std::string> line =
             readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) {
    if (line->find(text) != std::string::npos) return true;
  }
  return false;
}

SavedState readSavedState(const fs::path& userDir) {
  SavedState state;
  const fs::path storeFile = userDir / "store.sqlite";
  const fs::path analyticsFile = userDir / "analytics.sqlite";
  std::error_code ec;
  // Looked up before the stores are opened below, so the answer describes the folder as the run
  // left it.
  state.storeExists = fs::exists(storeFile, ec);
  {
    engine::CaptureSink log;
    {
      std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openFile(storeFile);
      // Asking hasKey first keeps an absent key apart from a stored number: level then stays
      // empty.
      if (store->hasKey("Level")) state.level = store->getInt("Level");
      if (store->hasKey("Tutorial")) state.tutorial = store->getInt("Tutorial");
      state.levelInProgress = store->getText("LevelInProgress");
    }
    {
      std::unique_ptr<engine::AnalyticsStore> analytics = engine::AnalyticsStore::openFile(analyticsFile);
      state.events = analytics->events();
    }
    state.openErrors = log.errors();
  }
  state.storeIntegrity = integrityOf(storeFile);
  state.analyticsIntegrity = integrityOf(analyticsFile);
  return state;
}

std::string levelId(int level) { return fmt::format("LevelID {:05d}", level); }

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace e2e
