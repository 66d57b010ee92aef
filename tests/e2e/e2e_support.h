#pragma once
// Helpers of the end-to-end tests: fresh folders, the picstack executable run as a child process
// with its stdout read line by line, and the saved progress and analytics read back from a user folder.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/analytics_store.h"

namespace e2e {

// A new empty folder under the system's temp folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The built executable, run with the given arguments; stdout comes through a pipe, stderr goes to a file.
// The limits the child runs under.
struct ProcessLimits {
  // Files may grow to at most this many blocks of 512 bytes (ulimit -f): a write beyond fails as on a
  // full disk. None: the test's own limit.
  std::optional<long> fileSizeBlocks;
};

class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile, ProcessLimits limits = {});
  ~GameProcess();  // kills and reaps a child that is still running
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next whole line of stdout (without its line break); nothing at the end of the output or
  // when no line came within the timeout.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Every line still to come, until the child closes stdout (or the timeout runs out).
  std::vector<std::string> readAllLines(std::chrono::milliseconds timeout);
  void kill();  // SIGKILL
  // Waits for the child; its exit code, or -signal when a signal ended it.
  int wait();

 private:
  int pid_ = -1;
  int stdoutFd_ = -1;
  std::string pending_;
  bool eof_ = false;
  std::optional<int> status_;
};

// Reads a file another process is writing (a child's stderr), line by line as the lines arrive.
class FileFollower {
 public:
  explicit FileFollower(std::filesystem::path file) : file_(std::move(file)) {}
  // The next whole line written to the file; nothing when none came within the timeout.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Reads lines until one contains `text`; false when none did within the timeout.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout);

 private:
  std::filesystem::path file_;
  std::uintmax_t offset_ = 0;
  std::string pending_;
};

struct RunResult {
  int exitCode = -1;  // -signal when a signal ended the run
  std::vector<std::string> stdoutLines;
  std::string stderrText;
};

// Runs picstack with the arguments to its end (killed after the timeout) and collects its output.
RunResult runGame(const std::vector<std::string>& args, std::chrono::seconds timeout = std::chrono::seconds(90),
                  ProcessLimits limits = {});

// What a user folder holds, read the way the game reads it. `openErrors` lists every error the store
// and the analytics log logged while opening (a damaged file is moved aside with an error).
struct SavedState {
  bool storeExists = false;
  std::optional<int> level;
  std::optional<int> tutorial;
  std::optional<std::string> levelInProgress;  // the saved level's text
  std::vector<engine::ProgressionEvent> events;
  std::vector<std::string> openErrors;
  // "ok" from SQLite's integrity check of each file that exists, else its first complaint.
  std::string storeIntegrity = "ok";
  std::string analyticsIntegrity = "ok";
};
SavedState readSavedState(const std::filesystem::path& userDir);

// "LevelID 00007" for level 7.
std::string levelId(int level);

// Text of a file; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);

// The lines, each ended by a line break: a run's output in a failure message.
std::string joined(const std::vector<std::string>& lines);

}  // namespace e2e
