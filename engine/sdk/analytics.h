#pragma once
// Analytics: the engine's analytics layer (engine.analytics()). Progression events are appended, with
// the wall-clock time and the game's real time since start-up, to a table in analytics.sqlite in the
// user's data folder, and written to the log.
//
// Events sent before initialize() are held in order, with the times they were sent at, and written
// when initialize() runs; the first one held logs a warning. Nothing touches the disk before then.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/analytics_store.h"

namespace engine {

class Engine;

enum class AnalyticsStorage {
  File,    // analytics.sqlite in the user folder (in memory when the engine has no user folder)
  Memory,  // tests: nothing touches the disk
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.sqlite";

  Analytics(Engine& engine, AnalyticsStorage storage);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Opens the event log and writes the events held so far. Calls after the first do nothing, so
  // every scene that needs analytics may initialise it.
  void initialize();
  bool isInitialized() const { return store_ != nullptr; }

  void addProgressionEvent(ProgressionStatus status, std::string_view progressionId);

  // The events written so far, oldest first (held events are not written yet).
  std::vector<ProgressionEvent> storedEvents() const;
  // The status of the latest event sent with that id, held ones included; nothing when none was.
  std::optional<ProgressionStatus> latestStatusOf(std::string_view progressionId) const;
  // Events sent before initialize(), waiting for it.
  std::size_t heldCount() const { return held_.size(); }
  // The file the events go to; empty in memory or before initialize().
  std::filesystem::path filePath() const;

  // UTC, ISO 8601 with milliseconds: "2026-12-23T09:05:03.042Z".
  static std::string isoTime(std::chrono::system_clock::time_point time);

 private:
  void write(const ProgressionEvent& event);

  Engine& engine_;
  AnalyticsStorage storage_;
  std::unique_ptr<AnalyticsStore> store_;
  std::vector<ProgressionEvent> held_;
  bool warnedHeld_ = false;
};

}  // namespace engine
