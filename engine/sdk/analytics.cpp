/*
 * Records progression events with a wall-clock and a real-time stamp, passing them to a store that
 * is either a file or in memory. Until initialize() opens that store, events wait in held_;
 * opening it drains the queue in order, and later events go straight through write(). The store
 * pointer doubles as the "initialised" flag, so queries made before then find no written events.
 * The store also joins the fallback group of the engine's key-value store.
 */
#include "engine/sdk/analytics.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/store/key_value_store.h"

namespace engine {

std::string_view toString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

// Matches the exact, case-sensitive text that toString() produces; on failure the output argument
// keeps its old value.
bool parseProgressionStatus(std::string_view text, ProgressionStatus& status) {
  for (ProgressionStatus s : {ProgressionStatus::Start, ProgressionStatus::Complete})
    if (text == toString(s)) {
      status = s;
      return true;
    }
  return false;
}

void AnalyticsStore::joinGroup(FallbackGroup& group) {
  leaveGroup();
  group_ = &group;
  group.join(*this);
  // A store that was already in memory when it joined has to tell the group itself, after joining.
  if (openedInMemory_) group.fellBack();
}

void AnalyticsStore::leaveGroup() {
  if (group_) group_->leave(*this);
  // Clearing the pointer makes a repeated call do nothing.
  group_ = nullptr;
}

Analytics::Analytics(Engine& engine, AnalyticsStorage storage) : engine_(engine), storage_(storage) {}

Analytics::~Analytics() = default;

void Analytics::initialize() {
  if (store_) return;
  const std::filesystem::path& folder = engine_.appData().userPath();
  if (storage_ == AnalyticsStorage::Memory || folder.empty()) {
    store_ = AnalyticsStore::openInMemory();
  } else {
    // The error_code overload reports failure through ec instead of throwing, so a folder that
    // cannot be created leads to the memory store.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      log::error("cannot create the user folder '" + folder.string() + "' (" + ec.message() +
                 "); analytics events are kept in memory for this run only");
      store_ = AnalyticsStore::openInMemory();
    } else {
      store_ = AnalyticsStore::openFile(folder / kFileName);
    }
  }
  // The log and the store tell one story: they go into memory and back to their files together.
  store_->joinGroup(engine_.store().fallbackGroup());
  // Emptied before writing, so heldCount() is already 0 and no event counts as both held and
  // written.
  std::vector<ProgressionEvent> held;
  held.swap(held_);
  for (const ProgressionEvent& event : held) write(event);
}

void Analytics::addProgressionEvent(ProgressionStatus status, std::string_view progressionId) {
  // Both times are taken here, so a held event keeps the moment it was sent.
  ProgressionEvent event{status, std::string(progressionId), isoTime(std::chrono::system_clock::now()),
                         engine_.time().realtimeSinceStartup()};
  if (store_) {
    write(event);
    return;
  }
  if (!warnedHeld_) {
    warnedHeld_ = true;
    log::warning("analytics event " + std::string(toString(status)) + " '" + event.id +
                 "' sent before analytics was initialised: it is held, with any that follow, until initialize()");
  }
  held_.push_back(std::move(event));
}

void Analytics::write(const ProgressionEvent& event) {
  // Only an event that the store accepted is logged.
  if (store_->append(event))
    log::info(fmt::format("analytics: progression {} '{}' at {} (real time {:.3f} s)", toString(event.status),
                          event.id, event.wallTime, event.realtime));
}

std::vector<ProgressionEvent> Analytics::storedEvents() const {
  return store_ ? store_->events() : std::vector<ProgressionEvent>{};
}

std::optional<ProgressionStatus> Analytics::latestStatusOf(std::string_view progressionId) const {
  // Newest first; held events exist only while there is no store, so the two searches never
  // compete.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    if (it->id == progressionId) return it->status;
  const std::vector<ProgressionEvent> written = storedEvents();
  for (auto it = written.rbegin(); it != written.rend(); ++it)
    if (it->id == progressionId) return it->status;
  return std::nullopt;
}

std::filesystem::path Analytics::filePath() const { return store_ ? store_->path() : std::filesystem::path(); }

std::string Analytics::isoTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
  // Floor division, so times before the epoch still get a millisecond part in 0..999.
  long long seconds = millis / 1000;
  long long ms = millis % 1000;
  // For -1 ms, division gives 0 s and -1 ms; this turns them into -1 s and 999 ms, printed as
  // 1969-12-31T23:59:59.999Z.
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // tm counts years from 1900 and months from 0, hence the offsets.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

}  // namespace engine
