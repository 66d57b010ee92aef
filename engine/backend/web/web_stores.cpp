// The browser build's store and analytics log: the factories of KeyValueStore and AnalyticsStore,
// which natively open SQLite files, open the page's localStorage here. A "file" names the set of
// keys its values are kept under (storagePrefixFor); a page that may keep no storage plays on with
// its progress in memory.

#include "engine/backend/web/browser_stores.h"
#include "engine/backend/web/local_storage.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The page's storage, or memory with an error saying what that costs.
std::shared_ptr<TextStorage> pageStorage(const std::string& lossNote) {
  std::string why;
  if (std::shared_ptr<LocalStorage> storage = LocalStorage::open(&why)) return storage;
  log::error("the browser keeps no storage for this page (" + why + "); " + lossNote);
  return std::make_shared<MemoryTextStorage>();
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
  return std::make_unique<BrowserKeyValueStore>(std::make_shared<MemoryTextStorage>(), "");
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::filesystem::path& path) {
  if (path.empty()) return openInMemory();
  return std::make_unique<BrowserKeyValueStore>(pageStorage("progress is kept in memory for this run only"),
                                                storagePrefixFor(path));
}

std::unique_ptr<KeyValueStore> KeyValueStore::openCopy(const std::filesystem::path& path) {
  const std::string prefix = storagePrefixFor(path);
  auto copy = std::make_shared<MemoryTextStorage>();
  std::string why;
  if (std::shared_ptr<LocalStorage> storage = LocalStorage::open(&why)) {
    copy->copyFrom(*storage, prefix);
    copy->copyFrom(*storage, BrowserKeyValueStore::textPrefixOf(prefix));
  }
  return std::make_unique<BrowserKeyValueStore>(std::move(copy), prefix);
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::openInMemory() {
  return std::make_unique<BrowserAnalyticsStore>(std::make_shared<MemoryTextStorage>(), "");
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::openFile(const std::filesystem::path& path) {
  if (path.empty()) return openInMemory();
  return std::make_unique<BrowserAnalyticsStore>(pageStorage("events are kept in memory for this run only"),
                                                 storagePrefixFor(path));
}

}  // namespace engine
