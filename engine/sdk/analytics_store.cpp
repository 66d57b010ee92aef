/*
 * Keeps progression events as rows of one SQLite table and reads them back in the order they were
 * added. The log works on its file or on a copy in memory, and an empty path_ marks the second
 * state. An append that the file refuses copies the log into memory and tries again there, and
 * later appends first try to return to the file. Both moves swap the connection in db_, so the
 * prepared statements are finalized before a move and prepared again after it.
 */
#include "engine/sdk/analytics_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/durable_database.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// AUTOINCREMENT never reuses a number, and it makes SQLite keep the sqlite_sequence row that
// sequenceExhausted reads.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progression_events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " status TEXT NOT NULL,"
    " progression_id TEXT NOT NULL,"
    " wall_time TEXT NOT NULL,"
    " realtime REAL NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO progression_events (status, progression_id, wall_time, realtime) VALUES (?1, ?2, ?3, ?4)";
// events() reads these columns by index, 0 for seq to 4 for realtime, so the order here and there
// must change together.
constexpr const char* kSelect =
    "SELECT seq, status, progression_id, wall_time, realtime FROM progression_events ORDER BY seq";

constexpr const char* kTable = "progression_events";

// The insert and select also serve as probes: a progression_events table that lacks one of their
// columns fails to prepare them, and the file is then treated as damaged and moved aside.
DatabaseSpec analyticsSpec() {
  return {"the analytics log", kTable, {kCreateTable}, {kInsert, kSelect}, "events are kept in memory"};
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The native log: one SQLite table, a row per event.
class SqliteAnalyticsStore final : public AnalyticsStore {
 public:
  SqliteAnalyticsStore(const OpenedDatabase& opened, fs::path asked)
      : db_(opened.db), path_(opened.path), file_(opened.file), filePath_(std::move(asked)) {
    prepare();
    if (opened.fellBack) openedInMemory();
  }
  // Statements go first, because sqlite3_close refuses a connection that still has some. Either
  // handle may be null, which it accepts.
  ~SqliteAnalyticsStore() override {
    finalize();
    sqlite3_close(db_);
    sqlite3_close(file_);
  }

  bool append(const ProgressionEvent& event) override;
  std::vector<ProgressionEvent> events() const override;
  const fs::path& path() const override { return path_; }

  void keepInMemory() override;
  bool writeBack() override;
  std::string fallbackName() const override { return "the analytics log '" + filePath_.string() + "'"; }

 private:
  // Without a connection both statements stay null, which append() and events() test before using
  // them.
  void prepare() {
    if (!db_) return;
    sqlite3_prepare_v2(db_, kInsert, -1, &insertStmt_, nullptr);
    sqlite3_prepare_v2(db_, kSelect, -1, &selectStmt_, nullptr);
  }
  void finalize() {
    sqlite3_finalize(insertStmt_);
    sqlite3_finalize(selectStmt_);
    insertStmt_ = selectStmt_ = nullptr;
  }
  bool insert(const ProgressionEvent& event);

  sqlite3* db_;
  fs::path path_;      // the file db_ is; empty when it is in memory
  sqlite3* file_;      // while in memory, the file to write the run back into; null when there is none
  fs::path filePath_;  // the file asked for; empty for a log made in memory
  sqlite3_stmt* insertStmt_ = nullptr;
  sqlite3_stmt* selectStmt_ = nullptr;
  int insertCode_ = SQLITE_OK;  // what SQLite said of the last insert that failed
  std::string insertError_;
  log::FaultTally lost_{"an analytics event lost because the log's sequence of event numbers is used up"};
};

// A failed copy leaves db_ and path_ on the file, and the statements are prepared again in either
// case. On success the file's connection stays open in file_ for writeBack().
void SqliteAnalyticsStore::keepInMemory() {
  if (path_.empty() || !db_) return;
  finalize();
  if (moveIntoMemory(db_, file_, analyticsSpec())) path_.clear();
  prepare();
}

bool SqliteAnalyticsStore::writeBack() {
  // A log made in memory has nothing to go back to, and holds the group back from nothing.
  if (!path_.empty() || filePath_.empty()) return true;
  finalize();
  // Replaces the file's content with the whole in-memory log, then closes the memory connection.
  // With file_ null it returns false, and the log stays in memory.
  const bool back = moveBackToFile(db_, file_);
  if (back) path_ = filePath_;
  prepare();
  return back;
}

bool SqliteAnalyticsStore::insert(const ProgressionEvent& event) {
  const std::string_view status = toString(event.status);
  sqlite3_reset(insertStmt_);
  sqlite3_bind_text(insertStmt_, 1, status.data(), static_cast<int>(status.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insertStmt_, 2, event.id.data(), static_cast<int>(event.id.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insertStmt_, 3, event.wallTime.data(), static_cast<int>(event.wallTime.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(insertStmt_, 4, event.realtime);
  const bool ok = sqlite3_step(insertStmt_) == SQLITE_DONE;
  if (!ok) {
    // Read at once, before another call on this connection can replace the error.
    insertCode_ = sqlite3_extended_errcode(db_);
    insertError_ = sqlite3_errmsg(db_);
  }
  sqlite3_reset(insertStmt_);
  sqlite3_clear_bindings(insertStmt_);
  return ok;
}

bool SqliteAnalyticsStore::append(const ProgressionEvent& event) {
  if (!insertStmt_) {
    log::error("the analytics event " + std::string(toString(event.status)) + " '" + event.id +
               "' is lost: the analytics log is not open");
    return false;
  }
  // Retried on each append made in memory, so the log returns to disk without a timer. A failed
  // try is no error here: the event then goes into memory.
  if (FallbackGroup* g = group(); g && g->inMemory()) g->tryWriteBack();
  else if (!g && path_.empty()) writeBack();
  if (insert(event)) return true;
  // SQLite reports SQLITE_FULL both for a full disk and for used-up row numbers. Only a stored
  // sequence of 9223372036854775807 means the latter, where moving into memory would copy the same
  // limit.
  if (sequenceExhausted(db_, insertCode_, kTable)) {
    // No disk would help: the table numbers its rows, and the last number is taken.
    if (lost_.count())
      log::error(fmt::format("the analytics event {} '{}' is lost: the analytics log's sequence of event numbers is "
                             "used up; later events are lost too (counted, and the count logged at the end)",
                             toString(event.status), event.id));
    return false;
  }
  const std::string why = insertError_;
  if (path_.empty()) {
    log::error(fmt::format("the analytics event {} '{}' could not be written even in memory: {}",
                           toString(event.status), event.id, why));
    return false;
  }
  log::error(fmt::format("the analytics event {} '{}' could not be written to '{}' ({}); events are kept in memory "
                         "from now on, with the store's progress, and saved again when the file can be written",
                         toString(event.status), event.id, path_.string(), why));
  if (FallbackGroup* g = group()) g->fellBack();
  else keepInMemory();
  // path_ is tested again because the move can fail, leaving the log on the file that has just
  // refused the event.
  if (path_.empty() && insert(event)) return true;
  log::error(fmt::format("the analytics event {} '{}' is lost: it could not be kept in memory either",
                         toString(event.status), event.id));
  return false;
}

std::vector<ProgressionEvent> SqliteAnalyticsStore::events() const {
  std::vector<ProgressionEvent> out;
  if (!selectStmt_) return out;
  sqlite3_reset(selectStmt_);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(selectStmt_)) == SQLITE_ROW) {
    ProgressionEvent event;
    const std::string status = columnText(selectStmt_, 1);
    if (!parseProgressionStatus(status, event.status)) {
      log::error("the analytics log '" + path_.string() + "' has an unknown status '" + status + "' in row " +
                 std::to_string(sqlite3_column_int64(selectStmt_, 0)) + "; the row is left out");
      continue;
    }
    event.id = columnText(selectStmt_, 2);
    event.wallTime = columnText(selectStmt_, 3);
    event.realtime = sqlite3_column_double(selectStmt_, 4);
    out.push_back(std::move(event));
  }
  // The loop also ends on a read error; the rows read before it are still returned.
  if (rc != SQLITE_DONE) log::error("the analytics log could not be read to the end: " + std::string(sqlite3_errmsg(db_)));
  // Ends the read, so that the idle statement holds no read transaction open on the database.
  sqlite3_reset(selectStmt_);
  return out;
}

}  // namespace

std::unique_ptr<AnalyticsStore> AnalyticsStore::openInMemory() { return openFile({}); }

// The path is passed twice: the opened database says where the log lives now, while the asked path
// is remembered as the place to return to after a fallback.
std::unique_ptr<AnalyticsStore> AnalyticsStore::openFile(const fs::path& path) {
  return std::make_unique<SqliteAnalyticsStore>(openDurableDatabase(path, analyticsSpec()), path);
}

}  // namespace engine
