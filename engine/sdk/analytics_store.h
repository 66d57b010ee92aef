#pragma once
// AnalyticsStore: the log analytics events are appended to, in one SQLite file in the user's data
// folder natively (analytics_store.cpp), in the page's own storage in the browser build (backend/web),
// or in memory, for tests. Every append is durable before it returns. Each build links one
// implementation of the factories below.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/fallback_group.h"

namespace engine {

enum class ProgressionStatus { Start, Complete };

std::string_view toString(ProgressionStatus status);
// The status a stored name stands for ("Start", "Complete"); false for any other text.
bool parseProgressionStatus(std::string_view text, ProgressionStatus& status);

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string id;        // the progression id, e.g. "LevelID 00012"
  std::string wallTime;  // when it was sent, UTC, ISO 8601 with milliseconds
  double realtime = 0;   // the game's real time since start-up when it was sent, in seconds
};

class AnalyticsStore : public FallbackGroup::Member {
 public:
  // Opens (or creates) the file. A file that is not a healthy database is moved aside (never deleted),
  // an error naming both paths is logged, and a fresh file starts in its place; when even that fails
  // the events are kept in memory for this run.
  static std::unique_ptr<AnalyticsStore> openFile(const std::filesystem::path& path);
  static std::unique_ptr<AnalyticsStore> openInMemory();

  ~AnalyticsStore() override { leaveGroup(); }
  AnalyticsStore(const AnalyticsStore&) = delete;
  AnalyticsStore& operator=(const AnalyticsStore&) = delete;

  // Goes into memory and back to its file with the store's group (KeyValueStore::fallbackGroup): a
  // log that opened in memory, or cannot take an event, takes the store into memory with it, and a
  // group already in memory takes the log there. The group must outlive the log, or be left first.
  void joinGroup(FallbackGroup& group);
  void leaveGroup();

  // Appends the event. When the file cannot take it (the disk is full), the log goes on in memory
  // with its group, saying so once, and the event is kept there; false (with an error, once a
  // kind) when it could not be kept at all: the log's sequence of event numbers is used up.
  virtual bool append(const ProgressionEvent& event) = 0;
  // Every stored event, oldest first. Rows that cannot be read back are logged and left out.
  virtual std::vector<ProgressionEvent> events() const = 0;

  // The file behind the store; empty in memory or in the browser's storage.
  virtual const std::filesystem::path& path() const = 0;

 protected:
  AnalyticsStore() = default;
  // The group joined, if any.
  FallbackGroup* group() const { return group_; }
  // The log opened in memory in place of its file: the group goes there when it is joined.
  void openedInMemory() { openedInMemory_ = true; }

 private:
  FallbackGroup* group_ = nullptr;
  bool openedInMemory_ = false;
};

}  // namespace engine
