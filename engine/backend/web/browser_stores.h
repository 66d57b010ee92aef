#pragma once
// The browser build's key-value store and analytics log, kept as text in a TextStorage (the page's
// localStorage) under a prefix of their own, so that they share the page's storage with nothing
// else: the store's integers under "picstack.store.<key>", its texts apart from them under
// "picstack.store-text.<key>". They treat bad values as the native SQLite files do: a stored value
// that is not a 32-bit integer counts as absent, with an error the first time, and its default is
// used until the next set replaces it; an event entry that cannot be read back is logged and left
// out. When the storage refuses a write (its quota is full), the store and the log move into memory
// together with everything they held, say so once, and go on there; at each later write they try to
// write the run back, and go back to the storage when it takes it.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/backend/web/text_storage.h"
#include "engine/core/log.h"
#include "engine/sdk/analytics_store.h"
#include "engine/store/key_value_store.h"

namespace engine {

// The prefix the values of a store "file" live under: its folder's name and the file's stem, so
// /picstack/store.sqlite keeps its values under "picstack.store.".
std::string storagePrefixFor(const std::filesystem::path& file);

class BrowserKeyValueStore final : public KeyValueStore {
 public:
  BrowserKeyValueStore(std::shared_ptr<TextStorage> storage, std::string prefix);
  // Where the texts of the store under `prefix` live: "picstack.store." keeps them under
  // "picstack.store-text.".
  static std::string textPrefixOf(const std::string& prefix);

  bool hasKey(std::string_view key) const override { return lookup(key).has_value(); }
  int getInt(std::string_view key) const override { return lookup(key).value_or(0); }
  void setInt(std::string_view key, int value) override;
  std::optional<std::string> getText(std::string_view key) const override;
  // A text with a NUL character is refused with an error: the page's storage cannot keep one whole.
  void setText(std::string_view key, std::string_view value) override;
  void eraseText(std::string_view key) override;
  // The page's storage keeps each entry as it is set: there is no log to copy anywhere. A store in
  // memory tries once more to write the run back.
  void sync() override {
    if (fallbackGroup().inMemory()) fallbackGroup().tryWriteBack();
  }
  const std::filesystem::path& path() const override { return noFile_; }

  void keepInMemory() override;
  bool writeBack() override;
  std::string fallbackName() const override { return "the store in " + (page_ ? page_ : storage_)->name(); }

  // Where the values are now: the storage given, or memory after a refused write.
  const TextStorage& storage() const { return *storage_; }

 private:
  std::optional<int> lookup(std::string_view key) const;
  // Writes (or, with no value, removes) one entry; on a refusal, moves into memory as setInt does.
  void commit(const std::string& name, std::optional<std::string_view> value, const std::string& what);

  std::shared_ptr<TextStorage> storage_;
  std::shared_ptr<TextStorage> page_;  // while in memory, the storage to write the run back into
  std::string prefix_;
  std::string textPrefix_;
  std::filesystem::path noFile_;
  mutable std::set<std::string, std::less<>> reportedValues_;  // keys whose bad value was logged
};

class BrowserAnalyticsStore final : public AnalyticsStore {
 public:
  // Events are kept one an entry, under the prefix and a ten-digit sequence number.
  BrowserAnalyticsStore(std::shared_ptr<TextStorage> storage, std::string prefix);
  // The last sequence number an entry can carry: after it, events are lost (said once, then counted).
  static constexpr long long LastSequence = 9999999999;

  bool append(const ProgressionEvent& event) override;
  std::vector<ProgressionEvent> events() const override;
  const std::filesystem::path& path() const override { return noFile_; }

  void keepInMemory() override;
  bool writeBack() override;
  std::string fallbackName() const override { return "the analytics log in " + (page_ ? page_ : storage_)->name(); }

 private:
  std::shared_ptr<TextStorage> storage_;
  std::shared_ptr<TextStorage> page_;  // while in memory, the storage to write the run back into
  std::string prefix_;
  long long next_ = 0;
  std::filesystem::path noFile_;
  log::FaultTally lost_{"an analytics event lost because the log's sequence of event numbers is used up"};
};

}  // namespace engine
