#pragma once
// The persistent key-value store: integers by string key, and beside them texts by string key, for
// records kept whole (a level in progress). Every set is durable before it returns, so a crash right
// after it loses nothing, and whatever ends the process, a value is the old one or the new one, never
// part of either. Natively the store is one SQLite file in the user's data folder, integers and
// texts in tables of their own (key_value_store.cpp); the browser build keeps it in the page's own
// storage instead (backend/web, where the file's name picks the keys the values are kept under).
// Each build links one implementation of the factories below.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/fallback_group.h"

namespace engine {

class KeyValueStore : public FallbackGroup::Member {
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

  ~KeyValueStore() override { group_.leave(*this); }
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A value that is not a 32-bit integer (text, NULL, a blob, a fraction, a number beyond 32 bits:
  // another program wrote it) counts as absent, with an error the first time, so that the caller's
  // default is used; the next set replaces it.
  virtual bool hasKey(std::string_view key) const = 0;
  // The integer under the key; 0 when the key is absent.
  virtual int getInt(std::string_view key) const = 0;
  // When the file can no longer be written (the disk is full, it was made read-only), the store
  // moves into memory with everything it held, logs that once, and goes on there, with the rest of
  // its fallbackGroup; at each later write it tries to write the run back into the file, and goes
  // back to it when it can.
  virtual void setInt(std::string_view key, int value) = 0;

  // The text under the key; nothing when the key is absent. A value that is not text counts as
  // absent, with an error the first time.
  virtual std::optional<std::string> getText(std::string_view key) const = 0;
  // Like setInt, the value is on the disk when the call returns: no crash, kill or power cut takes it
  // back. When the file can no longer be written, as for setInt.
  virtual void setText(std::string_view key, std::string_view value) = 0;
  // Removes the text under the key (the integers are kept apart: an integer key is untouched).
  virtual void eraseText(std::string_view key) = 0;
  // Makes what was written safe before the app goes to the background, where the system may end it
  // without a word (natively: copies the write-ahead log into the file).
  virtual void sync() = 0;

  // The file behind the store; empty when it lives in memory or in the browser's storage.
  virtual const std::filesystem::path& path() const = 0;

  // The store and what must agree with it (the analytics log joins it): they go into memory together
  // and back to their files together. The store is its first member.
  FallbackGroup& fallbackGroup() { return group_; }

 protected:
  KeyValueStore() { group_.join(*this); }

 private:
  FallbackGroup group_;
};

}  // namespace engine
