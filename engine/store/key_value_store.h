#pragma once
// The persistent key-value store: integers by string key, kept in one SQLite file in the user's data
// folder, and beside them texts by string key in a table of their own, for records kept whole (a
// level in progress). Every set is one transaction, committed before it returns, so a crash right
// after it loses nothing, and whatever ends the process, a value is the old one or the new one,
// never part of either.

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

  // The text under the key; nothing when the key is absent. A value that is not text counts as
  // absent, with an error the first time.
  std::optional<std::string> getText(std::string_view key) const;
  // Like setInt, the value is on the disk when the call returns: no crash, kill or power cut takes it
  // back. When the file can no longer be written, as for setInt.
  void setText(std::string_view key, std::string_view value);
  // Removes the text under the key (the integers are another table: an integer key is untouched).
  void eraseText(std::string_view key);
  // Copies the write-ahead log into the file: the app is going to the background, where the system
  // may end it without a word, and the next start then opens a file with nothing left to replay.
  void sync();

  // The file behind the store; empty when it lives in memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  KeyValueStore(sqlite3* db, std::filesystem::path path);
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
  std::filesystem::path path_;
  bool writeAhead_ = false;  // the file keeps a write-ahead log, which sync() copies into it
  std::string writeError_;   // what SQLite said about the last write that failed
  sqlite3_stmt* selectStmt_ = nullptr;
  sqlite3_stmt* upsertStmt_ = nullptr;
  sqlite3_stmt* selectTextStmt_ = nullptr;
  sqlite3_stmt* upsertTextStmt_ = nullptr;
  sqlite3_stmt* deleteTextStmt_ = nullptr;
  mutable std::set<std::string, std::less<>> reportedValues_;  // keys whose bad value was logged
  mutable std::set<std::string, std::less<>> reportedTexts_;
};

}  // namespace engine
