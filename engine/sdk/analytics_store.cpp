/*
 * Keeps progression events as rows of one SQLite table. The factories get a connection from
 * openDurableDatabase() and hand it to a store object, which owns it and prepares one insert and
 * one select statement to reuse for its whole life. A missing connection or statement does not
 * stop the game: append() then logs the event as lost and events() returns an empty list.
 */
#include "engine/sdk/analytics_store.h"


#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/durable_database.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progression_events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " status TEXT NOT NULL,"
    " progression_id TEXT NOT NULL,"
    " wall_time TEXT NOT NULL,"
    " realtime REAL NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO progression_events (status, progression_id, wall_time, realtime) VALUES (?1, ?2, ?3, ?4)";
// Sorted by seq, the order of insertion, so a change of the system clock between events cannot
// reorder them.
constexpr const char* kSelect =
    "SELECT seq, status, progression_id, wall_time, realtime FROM progression_events ORDER BY seq";

DatabaseSpec analyticsSpec() {
  return {"the analytics log", "progression_events", {kCreateTable}, {kInsert, kSelect},
          "events are kept in memory for this run only"};
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  // SQLite returns null for a NULL column, which std::string must not be built from. The text is
  // copied because SQLite's pointer lasts only until the statement moves on.
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The native log: one SQLite table, a row per event.
class SqliteAnalyticsStore final : public AnalyticsStore {
 public:
  SqliteAnalyticsStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {
    if (!db_) return;
    // A failed prepare leaves the statement null, and that is what append() and events() test
    // before using it.
    sqlite3_prepare_v2(db_, kInsert, -1, &insertStmt_, nullptr);
    sqlite3_prepare_v2(db_, kSelect, -1, &selectStmt_, nullptr);
  }
  ~SqliteAnalyticsStore() override {
    // Statements go before the connection: sqlite3_close() refuses to close while any is
    // unfinalized. All three calls accept null, so a store without a database needs no special
    // case.
    sqlite3_finalize(insertStmt_);
    sqlite3_finalize(selectStmt_);
    sqlite3_close(db_);
  }

  bool append(const ProgressionEvent& event) override;
  std::vector<ProgressionEvent> events() const override;
  const fs::path& path() const override { return path_; }

 private:
  sqlite3* db_;
  fs::path path_;
  sqlite3_stmt* insertStmt_ = nullptr;
  sqlite3_stmt* selectStmt_ = nullptr;
};

bool SqliteAnalyticsStore::append(const ProgressionEvent& event) {
  if (!insertStmt_) {
    log::error("the analytics event " + std::string(toString(event.status)) + " '" + event.id +
               "' is lost: the analytics log is not open");
    return false;
  }
  const std::string_view status = toString(event.status);
  sqlite3_reset(insertStmt_);
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text. Parameters count from 1, while
  // the result columns read in events() count from 0.
  sqlite3_bind_text(insertStmt_, 1, status.data(), static_cast<int>(status.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insertStmt_, 2, event.id.data(), static_cast<int>(event.id.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insertStmt_, 3, event.wallTime.data(), static_cast<int>(event.wallTime.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(insertStmt_, 4, event.realtime);
  const bool ok = sqlite3_step(insertStmt_) == SQLITE_DONE;
  if (!ok)
    log::error("the analytics event " + std::string(status) + " '" + event.id + "' could not be written: " +
               sqlite3_errmsg(db_));
  // Done after the error message is read, since further calls on the connection may replace it.
  // Clearing the bindings drops the copied text, so nothing of this event carries over to the
  // next.
  sqlite3_reset(insertStmt_);
  sqlite3_clear_bindings(insertStmt_);
  return ok;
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
  // The loop ends on any result but a row, so an error still returns the events read up to then.
  if (rc != SQLITE_DONE) log::error("the analytics log could not be read to the end: " + std::string(sqlite3_errmsg(db_)));
  // Ends the read even when the loop stopped on an error, so the statement does not keep a read
  // transaction open.
  sqlite3_reset(selectStmt_);
  return out;
}

}  // namespace

std::unique_ptr<AnalyticsStore> AnalyticsStore::openInMemory() { return openFile({}); }

std::unique_ptr<AnalyticsStore> AnalyticsStore::openFile(const fs::path& path) {
  OpenedDatabase opened = openDurableDatabase(path, analyticsSpec());
  // The store keeps the path the opener reports, not the one asked for, so path() follows where
  // the events really go.
  return std::make_unique<SqliteAnalyticsStore>(opened.db, std::move(opened.path));
}

}  // namespace engine
