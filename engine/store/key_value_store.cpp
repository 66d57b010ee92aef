#include "engine/store/key_value_store.h"

#include <chrono>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Opened {
  sqlite3* db = nullptr;
  std::string why;       // what went wrong, when db is null
  bool damaged = false;  // the file is not a database or is corrupt (rather than locked or unreadable)
};

bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens the file and proves it is a healthy store: a database, not corrupt, with our table.
Opened openChecked(const fs::path& path) {
  Opened result;
  sqlite3* db = nullptr;
  const auto fail = [&](int code, std::string why) {
    result.why = std::move(why);
    result.damaged = isDamage(code);
    sqlite3_close(db);
    return result;
  };
  if (const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      rc != SQLITE_OK)
    return fail(rc, db ? sqlite3_errmsg(db) : "out of memory");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc != SQLITE_ROW) {
    std::string why = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    return fail(rc, std::move(why));
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  const std::string report = verdict ? verdict : "";
  sqlite3_finalize(check);
  if (report != "ok") {
    // The report spans lines; the log keeps one line per entry.
    std::string flat = report;
    for (char& c : flat)
      if (c == '\n') c = ' ';
    return fail(SQLITE_CORRUPT, "integrity check: " + flat);
  }

  // Every set is its own transaction; FULL makes each commit reach the disk before it returns.
  for (const char* sql : {"PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"}) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
  }
  result.db = db;
  return result;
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
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(openChecked(":memory:").db, {}));
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const fs::path& path) {
  const Opened first = openChecked(path);
  if (first.db) return std::unique_ptr<KeyValueStore>(new KeyValueStore(first.db, path));
  if (!first.damaged) {
    // Locked by another program, unreadable, read-only: the file may be perfectly good, so leave it
    // where it is and play this run without saving.
    log::error("the store '" + path.string() + "' cannot be opened (" + first.why +
               "); it is left as it is and progress is kept in memory for this run only");
    return openInMemory();
  }

  // Keep the damaged file for whoever wants to look at it, and start afresh beside it.
  const fs::path aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error("the store '" + path.string() + "' is damaged (" + first.why + ") and cannot be moved aside to '" +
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
  log::error("the store '" + path.string() + "' was damaged (" + first.why + "); it was moved aside to '" +
             aside.string() + "' and a fresh store was started");
  const Opened fresh = openChecked(path);
  if (fresh.db) return std::unique_ptr<KeyValueStore>(new KeyValueStore(fresh.db, path));
  log::error("a fresh store cannot be created at '" + path.string() + "' (" + fresh.why +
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
