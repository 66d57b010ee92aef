#pragma once
// TextStorage: durable text values by key, the way the browser's localStorage keeps them for the
// page. The browser build's store and analytics log are written over it (browser_stores.h); the
// page's own storage is in local_storage.h, and MemoryTextStorage stands in for it in memory.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextStorage {
 public:
  virtual ~TextStorage() = default;
  // The value under the key, or nothing.
  virtual std::optional<std::string> get(std::string_view key) const = 0;
  // Stores the value; false when the storage refuses it (its quota is full, storage was switched off).
  virtual bool set(std::string_view key, std::string_view value) = 0;
  // Removes the key and its value; false when the storage refuses.
  virtual bool remove(std::string_view key) = 0;
  // Every key that begins with the prefix, in no particular order.
  virtual std::vector<std::string> keys(std::string_view prefix) const = 0;
  // How messages name it: "the browser's storage", "memory".
  virtual std::string name() const = 0;
};

class MemoryTextStorage final : public TextStorage {
 public:
  std::optional<std::string> get(std::string_view key) const override;
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys(std::string_view prefix) const override;
  std::string name() const override { return "memory"; }

  // Copies every value of `from` under the prefix.
  void copyFrom(const TextStorage& from, std::string_view prefix);
  // Makes every set fail, as a full browser storage does (tests).
  void refuseWrites(bool refuse) { refuseWrites_ = refuse; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  bool refuseWrites_ = false;
};

}  // namespace engine
