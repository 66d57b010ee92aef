#include "engine/store/key_value_store.h"

#include <chrono>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens the file and proves it is a healthy store: a database, not corrupt, with our table.
sqlite3* openChecked(const fs::path& path, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  if (!healthy) why = sqlite3_errmsg(db);
  sqlite3_finalize(check);
  // Every set is its own transaction; FULL makes each commit reach the disk before it returns.
  healthy = healthy && exec(db, "PRAGMA synchronous=FULL") &&
            exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  if (!healthy) {
    if (why.empty() || why == "not an error") why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

fs::path asidePath(const fs::path& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  fs::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {
  sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &selectStmt_, nullptr);
  sqlite3_prepare_v2(db_,
                     "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsertStmt_, nullptr);
}

KeyValueStore::~KeyValueStore() {
  sqlite3_finalize(selectStmt_);
  sqlite3_finalize(upsertStmt_);
  sqlite3_close(db_);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  std::string why;
  sqlite3* db = openChecked(":memory:", why);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, {}));
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const fs::path& path) {
  std::string why;
  if (sqlite3* db = openChecked(path, why)) return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, path));

  // Keep the damaged file for whoever wants to look at it, and start afresh beside it.
  const fs::path aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error("the store '" + path.string() + "' cannot be opened (" + why + ") nor moved aside to '" +
               aside.string() + "' (" + ec.message() + "); progress is kept in memory for this run only");
    return openInMemory();
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = path;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  log::error("the store '" + path.string() + "' was damaged (" + why + "); it was moved aside to '" +
             aside.string() + "' and a fresh store was started");
  std::string again;
  if (sqlite3* db = openChecked(path, again)) return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, path));
  log::error("a fresh store cannot be created at '" + path.string() + "' (" + again +
             "); progress is kept in memory for this run only");
  return openInMemory();
}

bool KeyValueStore::hasKey(std::string_view key) const {
  sqlite3_reset(selectStmt_);
  sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(selectStmt_) == SQLITE_ROW;
  sqlite3_reset(selectStmt_);
  return found;
}

int KeyValueStore::getInt(std::string_view key) const {
  sqlite3_reset(selectStmt_);
  sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(selectStmt_);
  int value = 0;
  if (rc == SQLITE_ROW) {
    value = static_cast<int>(sqlite3_column_int64(selectStmt_, 0));
  } else if (rc != SQLITE_DONE) {
    log::error("the store could not read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(selectStmt_);
  return value;
}

void KeyValueStore::setInt(std::string_view key, int value) {
  sqlite3_reset(upsertStmt_);
  sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsertStmt_, 2, value);
  if (sqlite3_step(upsertStmt_) != SQLITE_DONE)
    log::error("the store could not write '" + std::string(key) + "' = " + std::to_string(value) + ": " +
               sqlite3_errmsg(db_));
  sqlite3_reset(upsertStmt_);
}

}  // namespace engine
