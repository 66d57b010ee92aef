#pragma once
// The persistent key-value store: integers by string key, kept in one SQLite file in the user's data
// folder. Every set is committed before it returns, so a crash right after it loses nothing.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Opens (or creates) the store file. A file that is not a database or is corrupt is moved aside
  // (never deleted), an error naming both paths is logged, and a fresh store starts in its place.
  // A file that cannot be opened for another reason (locked, unreadable) is left as it is, and the
  // run keeps its progress in memory.
  static std::unique_ptr<KeyValueStore> openFile(const std::filesystem::path& path);
  // A store that lives only in memory (tests).
  static std::unique_ptr<KeyValueStore> openInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool hasKey(std::string_view key) const;
  // The integer under the key; 0 when the key is absent.
  int getInt(std::string_view key) const;
  void setInt(std::string_view key, int value);

  // The file behind the store; empty for an in-memory store.
  const std::filesystem::path& path() const { return path_; }

 private:
  KeyValueStore(sqlite3* db, std::filesystem::path path);

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* selectStmt_ = nullptr;
  sqlite3_stmt* upsertStmt_ = nullptr;
};

}  // namespace engine
