#pragma once
// AnalyticsStore: the table analytics events are appended to, in one SQLite file in the user's data
// folder (or in memory, for tests). Every append is committed before it returns.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class ProgressionStatus { Start, Complete };

std::string_view toString(ProgressionStatus status);

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string id;        // the progression id, e.g. "LevelID 00012"
  std::string wallTime;  // when it was sent, UTC, ISO 8601 with milliseconds
  double realtime = 0;   // the game's real time since start-up when it was sent, in seconds
};

class AnalyticsStore {
 public:
  // Opens (or creates) the file. A file that is not a healthy database is moved aside (never deleted),
  // an error naming both paths is logged, and a fresh file starts in its place; when even that fails
  // the events are kept in memory for this run.
  static std::unique_ptr<AnalyticsStore> openFile(const std::filesystem::path& path);
  static std::unique_ptr<AnalyticsStore> openInMemory();

  ~AnalyticsStore();
  AnalyticsStore(const AnalyticsStore&) = delete;
  AnalyticsStore& operator=(const AnalyticsStore&) = delete;

  // Appends the event; false (with an error logged) when it could not be written.
  bool append(const ProgressionEvent& event);
  // Every stored event, oldest first. Rows that cannot be read back are logged and left out.
  std::vector<ProgressionEvent> events() const;

  // The file behind the store; empty in memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  AnalyticsStore(sqlite3* db, std::filesystem::path path);

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* insertStmt_ = nullptr;
  sqlite3_stmt* selectStmt_ = nullptr;
};

}  // namespace engine
