/*
 * Checks that progression events reach the analytics log in order, with their times and exact ids,
 * and that they outlive the engine when the log is a file. Tests without a user folder read events
 * back through storedEvents(); the file tests also look at the disk, through a second engine or by
 * opening the file directly. A further group breaks the file, by junk, by a full disk or by a
 * folder in its place, and follows the log and the engine's key-value store as they move into
 * memory together. Events sent before initialize() are held and written by it.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <random>
#include <regex>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/sdk/analytics.h"
#include "engine/store/key_value_store.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::CaptureSink;
using engine::LogLevel;
using engine::ProgressionEvent;
using engine::ProgressionStatus;
using testing_support::TestEngine;

constexpr ProgressionStatus Start = ProgressionStatus::Start;
constexpr ProgressionStatus Complete = ProgressionStatus::Complete;

// A user folder of its own for each test, removed afterwards.
class UserFolder {
 public:
  // Only picks a name and creates nothing: a test that needs something in the folder before the
  // engine starts must create the folder itself.
  UserFolder()
      : path_(fs::temp_directory_path() / ("picstack-analytics-" + std::to_string(std::random_device{}()))) {}
  ~UserFolder() {
    // The error_code overload does not throw on a file system error, which in a destructor would
    // end the program. Tests declare the folder before their engine, so the engine is gone before
    // its files are removed.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// An engine writing its analytics to a file in the given user folder.
struct FileEngine {
  // The last option is left at its default, with which the log goes to a file; the in-memory test
  // below passes true for it.
  explicit FileEngine(const fs::path& userPath) : engine(backend, engine::EngineOptions{{}, userPath, true}) {}
  // Declared before the engine, which is constructed with it and must be destroyed first.
  engine::HeadlessBackend backend;
  engine::Engine engine;
};

// Leaves out the times, which differ from run to run, so that whole lists can be compared with ==.
std::vector<std::pair<ProgressionStatus, std::string>> summary(const std::vector<ProgressionEvent>& events) {
  std::vector<std::pair<ProgressionStatus, std::string>> out;
  for (const auto& e : events) out.emplace_back(e.status, e.id);
  return out;
}

TEST(AnalyticsTest, ProgressionEventsAreStoredInOrderWithTheirTimesAndLogged) {
  TestEngine t;
  CaptureSink log;
  Analytics& analytics = t.engine.analytics();
  analytics.initialize();
  ASSERT_TRUE(analytics.isInitialized());

  // A test frame lasts 1/60 second: 60 frames put the first event at 1.0, and 30 more put the next
  // at 1.5.
  t.frames(60);
  analytics.addProgressionEvent(Start, "LevelID 00001");
  t.frames(30);
  analytics.addProgressionEvent(Complete, "LevelID 00001");
  analytics.addProgressionEvent(Start, "LevelID 00002");

  const auto events = analytics.storedEvents();
  EXPECT_EQ(summary(events), (std::vector<std::pair<ProgressionStatus, std::string>>{
                                 {Start, "LevelID 00001"}, {Complete, "LevelID 00001"}, {Start, "LevelID 00002"}}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NEAR(events[0].realtime, 1.0, 1e-5);
  EXPECT_NEAR(events[1].realtime, 1.5, 1e-5);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const auto& e : events) EXPECT_TRUE(std::regex_match(e.wallTime, iso)) << e.wallTime;

  // One line for each event and none from initialize(), so index 1 is the Complete event.
  ASSERT_EQ(log.infos().size(), 3u);
  EXPECT_NE(log.infos()[1].find("Complete 'LevelID 00001'"), std::string::npos) << log.infos()[1];
  EXPECT_TRUE(log.warnings().empty());
  EXPECT_TRUE(analytics.filePath().empty()) << "a test engine has no user folder, so nothing goes to disk";
}

TEST(AnalyticsTest, EventsBeforeInitialiseAreHeldWithTheirTimesAndWrittenOnce) {
  TestEngine t;
  CaptureSink log;
  Analytics& analytics = t.engine.analytics();
  t.frames(6);
  analytics.addProgressionEvent(Start, "LevelID 00000");
  analytics.addProgressionEvent(Complete, "LevelID 00000");
  EXPECT_EQ(analytics.heldCount(), 2u);
  EXPECT_TRUE(analytics.storedEvents().empty());
  EXPECT_EQ(log.warnings().size(), 1u) << "one warning, not one per event";

  t.frames(6);
  analytics.initialize();
  // The second call must change nothing: writing the two held events again would leave five stored
  // below instead of three.
  analytics.initialize();
  analytics.addProgressionEvent(Start, "LevelID 00001");

  const auto events = analytics.storedEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(summary(events)[0], std::make_pair(Start, std::string("LevelID 00000")));
  EXPECT_EQ(summary(events)[2], std::make_pair(Start, std::string("LevelID 00001")));
  EXPECT_NEAR(events[0].realtime, 0.1, 1e-5) << "a held event keeps the time it was sent at";
  EXPECT_NEAR(events[2].realtime, 0.2, 1e-5);
  EXPECT_EQ(analytics.heldCount(), 0u);
}

TEST(AnalyticsTest, IdsAreStoredVerbatimWhateverCharactersTheyHold) {
  TestEngine t;
  t.engine.analytics().initialize();
  // An empty id, a quote that would end an SQL string, placeholder and format characters, and text
  // beyond ASCII. Each has to come back byte for byte.
  const std::string ids[] = {"", "LevelID 1'); DROP TABLE progression_events; --", "LevelID \"42\" ?1 %s", "Ünïcode ✓"};
  for (const auto& id : ids) t.engine.analytics().addProgressionEvent(Complete, id);
  const auto events = t.engine.analytics().storedEvents();
  ASSERT_EQ(events.size(), std::size(ids));
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id, ids[i]);
}

TEST(AnalyticsTest, AFileBackedLogSurvivesAReopen) {
  UserFolder folder;
  {
    FileEngine first(folder.path());
    first.engine.analytics().initialize();
    first.engine.analytics().addProgressionEvent(Start, "LevelID 00007");
    first.engine.analytics().addProgressionEvent(Complete, "LevelID 00007");
    EXPECT_EQ(first.engine.analytics().filePath(), folder.path() / Analytics::kFileName);
  }
  ASSERT_TRUE(fs::exists(folder.path() / Analytics::kFileName));

  FileEngine second(folder.path());
  second.engine.analytics().initialize();
  second.engine.analytics().addProgressionEvent(Start, "LevelID 00008");
  EXPECT_EQ(summary(second.engine.analytics().storedEvents()),
            (std::vector<std::pair<ProgressionStatus, std::string>>{
                {Start, "LevelID 00007"}, {Complete, "LevelID 00007"}, {Start, "LevelID 00008"}}));

  // The second engine still runs here, so its new event must already be in the file and not wait
  // for shutdown.
  auto reopened = engine::AnalyticsStore::openFile(folder.path() / Analytics::kFileName);
  EXPECT_EQ(reopened->events().size(), 3u);
}

TEST(AnalyticsTest, ADamagedFileIsMovedAsideAndAFreshLogStarts) {
  UserFolder folder;
  fs::create_directories(folder.path());
  std::ofstream(folder.path() / Analytics::kFileName) << "this is not a database, just some bytes of junk\n";
  // Made before the engine, so an error from its construction would be counted as well as one from
  // initialize().
  CaptureSink log;

  FileEngine e(folder.path());
  e.engine.analytics().initialize();
  e.engine.analytics().addProgressionEvent(Start, "LevelID 00003");

  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("moved aside"), std::string::npos) << log.errors()[0];
  EXPECT_EQ(e.engine.analytics().storedEvents().size(), 1u);
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
}

// The engine's analytics log joins its store: the two fall back to memory and return together.
TEST(AnalyticsTest, AFullDiskTakesTheEnginesStoreAndAnalyticsIntoMemoryTogetherAndBackAgain) {
  UserFolder folder;
  engine::HeadlessBackend backend;
  engine::Engine e(backend, engine::EngineOptions{{}, folder.path(), false, false});
  e.analytics().initialize();
  // Both logs write to their files once while there is room, so the failure below meets files
  // already in use.
  e.store().setInt("Level", 3);
  e.analytics().addProgressionEvent(Start, "LevelID 00003");
  CaptureSink log;
  // A file-size limit of zero, as a full disk: every write that grows a file fails.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered, since an ordinary process may raise that again up to the hard
  // one. This copy brings it back.
  const rlimit room = limit;
  limit.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &limit);
  e.analytics().addProgressionEvent(Complete, "LevelID 00003");
  // Kept in a variable and checked after the limit is lifted, because a failure report could not
  // be written either if the output goes to a file.
  const bool storeInMemory = e.store().path().empty();
  e.store().setInt("Level", 4);
  setrlimit(RLIMIT_FSIZE, &room);
  EXPECT_TRUE(storeInMemory) << "the store went into memory with the analytics log";
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());

  // This write finds room again and brings both back. What was set in memory must come along:
  // Level is 4 and not the 3 written first, and the Complete event is the second of three.
  e.analytics().addProgressionEvent(Start, "LevelID 00004");
  EXPECT_EQ(e.store().path(), folder.path() / "store.sqlite") << "both are on their files again";
  EXPECT_EQ(e.analytics().filePath(), folder.path() / Analytics::kFileName);
  EXPECT_EQ(engine::KeyValueStore::openCopy(folder.path() / "store.sqlite")->getInt("Level"), 4);
  EXPECT_EQ(engine::AnalyticsStore::openFile(folder.path() / Analytics::kFileName)->events().size(), 3u);
}

// A log that cannot use its file from the start (here a folder stands where it would be) takes the
// store into memory with it.
TEST(AnalyticsTest, ALogThatOpensInMemoryTakesTheEnginesStoreThereWithIt) {
  UserFolder folder;
  fs::create_directories(folder.path() / Analytics::kFileName);
  engine::HeadlessBackend backend;
  engine::Engine e(backend, engine::EngineOptions{{}, folder.path(), false, false});
  // The store starts on its file, which shows that initialize() is what moves it.
  e.store().setInt("Level", 3);
  ASSERT_EQ(e.store().path(), folder.path() / "store.sqlite");
  CaptureSink log;
  e.analytics().initialize();
  EXPECT_TRUE(e.analytics().filePath().empty());
  EXPECT_TRUE(e.store().path().empty()) << "the store went into memory with the log";
  e.store().setInt("Level", 4);
  e.analytics().addProgressionEvent(Complete, "LevelID 00003");
  EXPECT_EQ(e.store().getInt("Level"), 4);
  EXPECT_TRUE(e.store().path().empty()) << "and stays there, the log having no file to go back to";
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_NE(log.errors()[0].find("the analytics log '" + (folder.path() / Analytics::kFileName).string() +
                                 "' cannot be opened"),
            std::string::npos)
      << log.errors()[0];
}

TEST(AnalyticsTest, TheInMemoryOptionKeepsTheUserFolderUntouched) {
  UserFolder folder;
  engine::HeadlessBackend backend;
  engine::Engine e(backend, engine::EngineOptions{{}, folder.path(), true, true});
  e.analytics().initialize();
  e.analytics().addProgressionEvent(Start, "LevelID 00001");
  EXPECT_EQ(e.analytics().storedEvents().size(), 1u);
  EXPECT_FALSE(fs::exists(folder.path() / Analytics::kFileName));
}

TEST(AnalyticsTest, IsoTimeIsUtcWithMilliseconds) {
  using namespace std::chrono;
  // 42 milliseconds must be padded to 042. A time before the epoch has to round down: -1 is 999
  // milliseconds into the second before, where plain division would give second 0 and a negative
  // rest.
  const std::pair<long long, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1798016703042, "2026-12-23T09:05:03.042Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& [ms, text] : cases)
    EXPECT_EQ(Analytics::isoTime(system_clock::time_point(duration_cast<system_clock::duration>(milliseconds(ms)))),
              text);
}

}  // namespace
