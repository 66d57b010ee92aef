#include "engine/store/key_value_store.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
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
          {"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
           "CREATE TABLE IF NOT EXISTS kv_text (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"},
          {"SELECT value FROM kv WHERE key = ?1", "SELECT value FROM kv_text WHERE key = ?1"},
          "progress is kept in memory",
          true};
}

// The key is parameter 1 in every statement here. Its length is passed, so the view needs no
// terminator, and SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the
// statement runs.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// The file, for messages: " 'path'", or nothing for a store in memory.
std::string named(const fs::path& path) { return path.empty() ? "" : " '" + path.string() + "'"; }

// A stored value that is not a 32-bit integer, in words ("the text 'three'").
std::string describe(sqlite3_stmt* stmt, int column) {
  // Reads the current row, so it must be called before the statement is reset.
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_BLOB: return fmt::format("a blob of {} bytes", sqlite3_column_bytes(stmt, column));
    case SQLITE_FLOAT: return fmt::format("the number {}", sqlite3_column_double(stmt, column));
    case SQLITE_INTEGER:
      return fmt::format("{}, outside the 32-bit integer range", sqlite3_column_int64(stmt, column));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const std::string_view shown = text ? text : "";
      // Keeps a long text from flooding the log: only its first 40 bytes are shown.
      if (shown.size() > 40) return fmt::format("the text '{}...'", shown.substr(0, 40));
      return fmt::format("the text '{}'", shown);
    }
  }
}

// The native store: one SQLite table of keys and integers, one of keys and texts.
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  SqliteKeyValueStore(const OpenedDatabase& opened, fs::path asked)
      : db_(opened.db), path_(opened.path), file_(opened.file), filePath_(std::move(asked)) {
    prepare();
    // A file that could not be used at the start leaves the whole group in memory with it.
    if (opened.fellBack) fallbackGroup().fellBack();
  }
  ~SqliteKeyValueStore() override;

  void keepInMemory() override;
  bool writeBack() override;
  std::string fallbackName() const override { return "the store '" + filePath_.string() + "'"; }

  // Looks at the integers only: a key that holds just a text, or an integer out of range, is not
  // there.
  bool hasKey(std::string_view key) const override { return lookup(key).has_value(); }
  // An absent key also reads as 0; hasKey() tells it from a stored 0.
  int getInt(std::string_view key) const override { return lookup(key).value_or(0); }
  void setInt(std::string_view key, int value) override;
  std::optional<std::string> getText(std::string_view key) const override;
  void setText(std::string_view key, std::string_view value) override;
  void eraseText(std::string_view key) override;
  void sync() override;
  const fs::path& path() const override { return path_; }

 private:
  void prepare();
  void finalize();
  // The valid integer under the key, or nothing.
  std::optional<int> lookup(std::string_view key) const;
  bool write(std::string_view key, int value);
  bool writeText(std::string_view key, std::optional<std::string_view> value);
  // Runs `write` (true when it took); when it fails, moves the store into memory (logging `what`
  // once, as the failure) and runs it again there.
  template <class Write>
  void commit(const std::string& what, Write write);

  sqlite3* db_;
  fs::path path_;      // the file db_ is; empty when it is in memory
  sqlite3* file_;      // while in memory, the file to write the run back into; null when there is none
  fs::path filePath_;  // the file asked for; empty for a store made in memory
  bool writeAhead_ = false;  // the file keeps a write-ahead log, which sync() copies into it
  std::string writeError_;   // what SQLite said about the last write that failed
  sqlite3_stmt* selectStmt_ = nullptr;
  sqlite3_stmt* upsertStmt_ = nullptr;
  sqlite3_stmt* selectTextStmt_ = nullptr;
  sqlite3_stmt* upsertTextStmt_ = nullptr;
  sqlite3_stmt* deleteTextStmt_ = nullptr;
  // Mutable because the const reads fill it. It is not cleared, so a key is reported at most once
  // in the life of the store.
  mutable std::set<std::string, std::less<>> reportedValues_;  // keys whose bad value was logged
  mutable std::set<std::string, std::less<>> reportedTexts_;
};

// Needs both tables to exist, since SQLite resolves names when it prepares. It runs again after a
// move into memory, because a statement belongs to the connection it was prepared on.
void SqliteKeyValueStore::prepare() {
  sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &selectStmt_, nullptr);
  sqlite3_prepare_v2(db_,
                     "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsertStmt_, nullptr);
  sqlite3_prepare_v2(db_, "SELECT value FROM kv_text WHERE key = ?1", -1, &selectTextStmt_, nullptr);
  sqlite3_prepare_v2(
      db_, "INSERT INTO kv_text (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
      &upsertTextStmt_, nullptr);
  sqlite3_prepare_v2(db_, "DELETE FROM kv_text WHERE key = ?1", -1, &deleteTextStmt_, nullptr);
  sqlite3_stmt* mode = nullptr;
  writeAhead_ = false;
  // Asks for the mode in force rather than the one requested, as the switch to write-ahead logging
  // may not have taken. A database in memory answers something other than "wal".
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    writeAhead_ = text && std::string_view(text) == "wal";
  }
  sqlite3_finalize(mode);
}

void SqliteKeyValueStore::finalize() {
  for (sqlite3_stmt* stmt : {selectStmt_, upsertStmt_, selectTextStmt_, upsertTextStmt_, deleteTextStmt_})
    sqlite3_finalize(stmt);
  // Cleared so that another finalize() is harmless: SQLite ignores a null statement.
  selectStmt_ = upsertStmt_ = selectTextStmt_ = upsertTextStmt_ = deleteTextStmt_ = nullptr;
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  finalize();
  sqlite3_close(db_);
  sqlite3_close(file_);
}

void SqliteKeyValueStore::keepInMemory() {
  if (path_.empty()) return;
  finalize();
  if (moveIntoMemory(db_, file_, storeSpec())) path_.clear();
  prepare();
}

bool SqliteKeyValueStore::writeBack() {
  // A store made in memory (or a copy of another game's) has nothing to go back to.
  if (!path_.empty() || filePath_.empty()) return true;
  finalize();
  const bool back = moveBackToFile(db_, file_);
  if (back) path_ = filePath_;
  prepare();
  return back;
}

std::optional<int> SqliteKeyValueStore::lookup(std::string_view key) const {
  // SQLite rejects new bindings on a statement that has been stepped and not reset.
  sqlite3_reset(selectStmt_);
  bindKey(selectStmt_, key);
  const int rc = sqlite3_step(selectStmt_);
  std::optional<int> value;
  if (rc == SQLITE_ROW) {
    // The type is checked as well as the range because SQLite converts on reading: the text
    // 'three' would come back as a plausible 0. An integer such as 3000000000 passes the type
    // check but fails the range.
    const bool integer = sqlite3_column_type(selectStmt_, 0) == SQLITE_INTEGER;
    const std::int64_t v = sqlite3_column_int64(selectStmt_, 0);
    if (integer && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      value = static_cast<int>(v);
    } else if (reportedValues_.emplace(key).second) {
      log::error(fmt::format("the store{} holds {} under '{}', which is not a 32-bit integer; the key counts as absent "
                             "and its default is used",
                             named(path_), describe(selectStmt_, 0), key));
    }
  } else if (rc != SQLITE_DONE) {
    log::error("the store could not read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  }
  // Ends the read, which would otherwise keep its transaction open and could hold back a
  // checkpoint. The row's columns are invalid from here on.
  sqlite3_reset(selectStmt_);
  return value;
}

bool SqliteKeyValueStore::write(std::string_view key, int value) {
  sqlite3_reset(upsertStmt_);
  bindKey(upsertStmt_, key);
  sqlite3_bind_int64(upsertStmt_, 2, value);
  // No explicit transaction is open, so the step commits by itself and SQLITE_DONE means the
  // commit succeeded.
  const bool ok = sqlite3_step(upsertStmt_) == SQLITE_DONE;
  // Taken at once, since a later call on the connection may replace the message.
  if (!ok) writeError_ = sqlite3_errmsg(db_);
  sqlite3_reset(upsertStmt_);
  return ok;
}

template <class Write>
void SqliteKeyValueStore::commit(const std::string& what, Write write) {
  // In memory since the disk refused a write: the run goes back to the file as soon as it can.
  if (fallbackGroup().inMemory()) fallbackGroup().tryWriteBack();
  if (write()) return;
  if (path_.empty()) {
    log::error(fmt::format("the store could not write {} even in memory ({})", what, writeError_));
    return;
  }
  // The file took its last write: the run goes on in memory from everything it held, and the
  // player's progress keeps moving forward instead of replaying the same level.
  log::error(fmt::format("the store could not write {} ({}) in '{}'; progress is kept in memory from now on, with "
                         "the analytics log, and saved again when the file can be written",
                         what, writeError_, path_.string()));
  fallbackGroup().fellBack();
  if (!path_.empty()) return;
  if (!write()) log::error(fmt::format("the store could not write {} even in memory ({})", what, writeError_));
}

void SqliteKeyValueStore::setInt(std::string_view key, int value) {
  // The lambda goes through write(), which looks up the member statement on each run, so the
  // second attempt uses the one prepared on the new connection.
  commit("'" + std::string(key) + "' = " + std::to_string(value), [&] { return write(key, value); });
}

std::optional<std::string> SqliteKeyValueStore::getText(std::string_view key) const {
  sqlite3_reset(selectTextStmt_);
  bindKey(selectTextStmt_, key);
  const int rc = sqlite3_step(selectTextStmt_);
  std::optional<std::string> value;
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(selectTextStmt_, 0) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(selectTextStmt_, 0));
      // The byte count is passed so that a text with zero bytes inside is returned whole.
      value.emplace(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(selectTextStmt_, 0)));
    } else if (reportedTexts_.emplace(key).second) {
      log::error(fmt::format("the store{} holds {} under the text '{}'; it counts as absent", named(path_),
                             describe(selectTextStmt_, 0), key));
    }
  } else if (rc != SQLITE_DONE) {
    log::error("the store could not read the text '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(selectTextStmt_);
  return value;
}

bool SqliteKeyValueStore::writeText(std::string_view key, std::optional<std::string_view> value) {
  // No value means removal. The statement is chosen inside the call, not by the caller, so that a
  // repeat after a move picks up the new one.
  sqlite3_stmt* stmt = value ? upsertTextStmt_ : deleteTextStmt_;
  sqlite3_reset(stmt);
  bindKey(stmt, key);
  if (value) sqlite3_bind_text(stmt, 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  if (!ok) writeError_ = sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  return ok;
}

void SqliteKeyValueStore::setText(std::string_view key, std::string_view value) {
  commit(fmt::format("the text '{}' ({} bytes)", key, value.size()), [&] { return writeText(key, value); });
}

void SqliteKeyValueStore::eraseText(std::string_view key) {
  // Removing a key that is not there also ends in SQLITE_DONE, so it counts as a success.
  commit("the removal of the text '" + std::string(key) + "'", [&] { return writeText(key, std::nullopt); });
}

void SqliteKeyValueStore::sync() {
  // Going to the background may be the run's last moment: one more try to save it.
  if (fallbackGroup().inMemory()) fallbackGroup().tryWriteBack();
  if (!writeAhead_ || path_.empty()) return;
  // Every commit is already on the disk; the checkpoint copies the log into the file so that the log
  // stays short while the system may end the app without a word.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
    log::error("the store" + named(path_) + " could not be made safe from a power cut: " + sqlite3_errmsg(db_));
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() { return openFile({}); }

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const fs::path& path) {
  return std::make_unique<SqliteKeyValueStore>(openDurableDatabase(path, storeSpec()), path);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openCopy(const fs::path& path) {
  // Another game owns the file: nothing is ever written back to it.
  return std::make_unique<SqliteKeyValueStore>(copyDurableDatabase(path, storeSpec()), fs::path());
}

}  // namespace engine
