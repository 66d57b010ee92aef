#pragma once
// The persistent key-value store: integers by string key, kept in one SQLite file in the user's data
// folder. Every set is committed before it returns, so a crash right after it loses nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Opens (or creates) the store file. A file that is not a database, is corrupt or is another
  // program's is moved aside (never deleted), an error naming both paths is logged, and a fresh
  // store starts in its place. A file that cannot be opened for another reason (locked, unreadable)
  // is left as it is, and the run keeps its progress in memory; one that opens but cannot be written
  // (read-only, full disk) is read, and the run goes on from it in memory.
  static std::unique_ptr<KeyValueStore> openFile(const std::filesystem::path& path);
  // The file's values, copied into memory; the file is never written (another game owns it).
  static std::unique_ptr<KeyValueStore> openCopy(const std::filesystem::path& path);
  // A store that lives only in memory (tests).
  static std::unique_ptr<KeyValueStore> openInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A value that is not a 32-bit integer (text, NULL, a blob, a fraction, a number beyond 32 bits:
  // another program wrote it) counts as absent, with an error the first time, so that the caller's
  // default is used; the next set replaces it.
  bool hasKey(std::string_view key) const;
  // The integer under the key; 0 when the key is absent.
  int getInt(std::string_view key) const;
  // When the file can no longer be written (the disk is full, it was made read-only), the store
  // moves into memory with everything it held, logs that once, and goes on there.
  void setInt(std::string_view key, int value);

  // The file behind the store; empty when it lives in memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  KeyValueStore(sqlite3* db, std::filesystem::path path);
  void prepare();
  // The valid integer under the key, or nothing.
  std::optional<int> lookup(std::string_view key) const;
  bool write(std::string_view key, int value);

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* selectStmt_ = nullptr;
  sqlite3_stmt* upsertStmt_ = nullptr;
  mutable std::set<std::string, std::less<>> reportedValues_;  // keys whose bad value was logged
};

}  // namespace engine
