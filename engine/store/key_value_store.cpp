#include "engine/store/key_value_store.h"

#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/durable_database.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

DatabaseSpec storeSpec() {
  return {"the store",
          "kv",
          {"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"},
          {"SELECT value FROM kv WHERE key = ?1"},
          "progress is kept in memory for this run only"};
}

// A stored value that is not a 32-bit integer, in words ("the text 'three'").
std::string describe(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_BLOB: return fmt::format("a blob of {} bytes", sqlite3_column_bytes(stmt, column));
    case SQLITE_FLOAT: return fmt::format("the number {}", sqlite3_column_double(stmt, column));
    case SQLITE_INTEGER:
      return fmt::format("{}, outside the 32-bit integer range", sqlite3_column_int64(stmt, column));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const std::string_view shown = text ? text : "";
      if (shown.size() > 40) return fmt::format("the text '{}...'", shown.substr(0, 40));
      return fmt::format("the text '{}'", shown);
    }
  }
}

}  // namespace

KeyValueStore::KeyValueStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) { prepare(); }

void KeyValueStore::prepare() {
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

std::unique_ptr<KeyValueStore> KeyValueStore::openCopy(const fs::path& path) {
  OpenedDatabase opened = copyDurableDatabase(path, storeSpec());
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, std::move(opened.path)));
}

std::optional<int> KeyValueStore::lookup(std::string_view key) const {
  sqlite3_reset(selectStmt_);
  sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(selectStmt_);
  std::optional<int> value;
  if (rc == SQLITE_ROW) {
    const bool integer = sqlite3_column_type(selectStmt_, 0) == SQLITE_INTEGER;
    const std::int64_t v = sqlite3_column_int64(selectStmt_, 0);
    if (integer && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(v);
    } else if (reportedValues_.emplace(key).second) {
      log::error(fmt::format("the store{} holds {} under '{}', which is not a 32-bit integer; the key counts as absent "
                             "and its default is used",
                             path_.empty() ? "" : " '" + path_.string() + "'", describe(selectStmt_, 0), key));
    }
  } else if (rc != SQLITE_DONE) {
    log::error("the store could not read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(selectStmt_);
  return value;
}

bool KeyValueStore::hasKey(std::string_view key) const { return lookup(key).has_value(); }

int KeyValueStore::getInt(std::string_view key) const { return lookup(key).value_or(0); }

bool KeyValueStore::write(std::string_view key, int value) {
  sqlite3_reset(upsertStmt_);
  sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsertStmt_, 2, value);
  const bool ok = sqlite3_step(upsertStmt_) == SQLITE_DONE;
  sqlite3_reset(upsertStmt_);
  return ok;
}

void KeyValueStore::setInt(std::string_view key, int value) {
  if (write(key, value)) return;
  // The file took its last write: the run goes on in memory from everything it held, and the
  // player's progress keeps moving forward instead of replaying the same level.
  OpenedDatabase database{db_, path_};
  if (!moveIntoMemory(database, storeSpec(),
                      "the store could not write '" + std::string(key) + "' = " + std::to_string(value) + " (" +
                          sqlite3_errmsg(db_) + ")"))
    return;
  sqlite3_finalize(selectStmt_);
  sqlite3_finalize(upsertStmt_);
  db_ = database.db;
  path_ = database.path;
  prepare();
  if (!write(key, value)) log::error("the store could not write '" + std::string(key) + "' even in memory");
}

}  // namespace engine
