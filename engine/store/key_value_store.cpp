#include "engine/store/key_value_store.h"

#include <string>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/durable_database.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

DatabaseSpec storeSpec() {
  return {"the store",
          {"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"},
          {"SELECT value FROM kv WHERE key = ?1"},
          "progress is kept in memory for this run only"};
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

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() { return openFile({}); }

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const fs::path& path) {
  OpenedDatabase opened = openDurableDatabase(path, storeSpec());
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, std::move(opened.path)));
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
