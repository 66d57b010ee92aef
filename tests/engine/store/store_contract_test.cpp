// The store contract, written once and run over both key-value stores and their analytics logs: the
// SQLite files of the native build and the browser's, over text storage (the page's localStorage
// there, memory standing in for it here). Integers and texts by key, absent keys, values another
// program wrote that are no values of ours, and what happens when the disk (or the page's quota)
// refuses a write: the store and the log go on in memory together, with everything they held and
// the value whose write failed, and write the run back once the disk takes writes again.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/backend/web/browser_stores.h"
#include "engine/core/log.h"
#include "engine/sdk/analytics_store.h"
#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using engine::AnalyticsStore;
using engine::CaptureSink;
using engine::KeyValueStore;
using engine::LogLevel;
using engine::ProgressionEvent;
using engine::ProgressionStatus;

// A value another program (or another version of the game) left under a key, and what the error
// about it says.
struct Planted {
  std::string key;
  std::string value;  // as the implementation keeps it: an SQL literal, or the stored text
  std::string said;
};

// The SQLite store and log, on files in a folder of the test's own. A full disk is a file-size limit
// of zero on this process (the kind of failure a full disk gives: a write that grows a file fails),
// lifted again to free the space.
class SqliteStores {
 public:
  SqliteStores() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int made = 0;  // a test may make several
    dir_ = fs::temp_directory_path() / ("picstack-contract-" + std::string(info->name()) + "-" +
                                        std::to_string(getpid()) + "-" + std::to_string(++made));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~SqliteStores() {
    refuseWrites(false);
    fs::remove_all(dir_);
  }

  std::unique_ptr<KeyValueStore> open() { return KeyValueStore::openFile(store()); }
  std::unique_ptr<AnalyticsStore> openLog() { return AnalyticsStore::openFile(dir_ / "analytics.sqlite"); }
  bool onDisk(const KeyValueStore& store) const { return store.path() == this->store(); }

  void refuseWrites(bool refuse) {
    if (refuse) {
      std::signal(SIGXFSZ, SIG_IGN);
      getrlimit(RLIMIT_FSIZE, &saved_);
      rlimit none = saved_;
      none.rlim_cur = 0;
      setrlimit(RLIMIT_FSIZE, &none);
      refusing_ = true;
    } else if (refusing_) {
      setrlimit(RLIMIT_FSIZE, &saved_);
      refusing_ = false;
    }
  }

  // What the file holds, read past the store.
  std::optional<long long> durableInt(const std::string& key) const {
    return query<long long>(store(), "SELECT value FROM kv WHERE key = ?1", key);
  }
  std::optional<std::string> durableText(const std::string& key) const {
    return query<std::string>(store(), "SELECT value FROM kv_text WHERE key = ?1", key);
  }
  std::vector<std::string> durableEventIds() const {
    std::vector<std::string> ids;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir_ / "analytics.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "SELECT progression_id FROM progression_events ORDER BY seq", -1, &stmt, nullptr);
      while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return ids;
  }

  // Values of other kinds, under a table made as another version of the game might have made it.
  static std::vector<Planted> badIntegers() {
    return {{"Level", "'three'", "holds the text 'three' under 'Level'"},
            {"Sound", "NULL", "holds NULL under 'Sound'"},
            {"Haptic", "x'0102'", "holds a blob of 2 bytes under 'Haptic'"},
            {"Money", "99999999999", "holds 99999999999, outside the 32-bit integer range under 'Money'"},
            {"Tutorial", "1.5", "holds the number 1.5 under 'Tutorial'"}};
  }
  static std::vector<Planted> badTexts() {
    return {{"Blob", "x'0102'", "holds a blob of 2 bytes under the text 'Blob'"},
            {"Null", "NULL", "holds NULL under the text 'Null'"}};
  }
  void plant(const std::vector<Planted>& integers, const std::vector<Planted>& texts) {
    std::string sql =
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER); "
        "CREATE TABLE kv_text (key TEXT PRIMARY KEY NOT NULL, value TEXT); INSERT INTO kv VALUES ('Good', 4); "
        "INSERT INTO kv_text VALUES ('Kept', 'kept')";
    for (const Planted& p : integers) sql += "; INSERT INTO kv VALUES ('" + p.key + "', " + p.value + ")";
    for (const Planted& p : texts) sql += "; INSERT INTO kv_text VALUES ('" + p.key + "', " + p.value + ")";
    exec(store(), sql);
  }

  // The log's next event number is past the last one there is.
  void useUpTheLogsSequence() {
    openLog()->append({ProgressionStatus::Start, "LevelID 00000", "2026-01-01T00:00:00.000Z", 0.0});
    exec(dir_ / "analytics.sqlite", "UPDATE sqlite_sequence SET seq = 9223372036854775807");
  }

 private:
  fs::path store() const { return dir_ / "store.sqlite"; }

  static void exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  template <class T>
  static std::optional<T> query(const fs::path& file, const char* sql, const std::string& key) {
    std::optional<T> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
      if (stmt) sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        if constexpr (std::is_same_v<T, std::string>)
          out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        else
          out = sqlite3_column_int64(stmt, 0);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
  }

  fs::path dir_;
  rlimit saved_{};
  bool refusing_ = false;
};

// The browser's store and log over one text storage, as the page's localStorage holds them; a full
// quota is a storage that refuses every write.
class BrowserStores {
 public:
  static constexpr const char* kStore = "picstack.store.";
  static constexpr const char* kLog = "picstack.analytics.";

  std::unique_ptr<KeyValueStore> open() { return std::make_unique<engine::BrowserKeyValueStore>(storage_, kStore); }
  std::unique_ptr<AnalyticsStore> openLog() {
    return std::make_unique<engine::BrowserAnalyticsStore>(storage_, kLog);
  }
  bool onDisk(const KeyValueStore& store) const {
    return &static_cast<const engine::BrowserKeyValueStore&>(store).storage() == storage_.get();
  }
  void refuseWrites(bool refuse) { storage_->refuseWrites(refuse); }

  std::optional<long long> durableInt(const std::string& key) const {
    const std::optional<std::string> text = storage_->get(kStore + key);
    if (!text) return std::nullopt;
    return std::stoll(*text);
  }
  std::optional<std::string> durableText(const std::string& key) const {
    return storage_->get(engine::BrowserKeyValueStore::textPrefixOf(kStore) + key);
  }
  std::vector<std::string> durableEventIds() const {
    std::vector<std::string> ids;
    std::vector<std::string> keys = storage_->keys(kLog);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
      ids.push_back(nlohmann::json::parse(storage_->get(key).value_or("{}")).value("id", ""));
    return ids;
  }

  // Texts that are not the store's way of writing an integer.
  static std::vector<Planted> badIntegers() {
    std::vector<Planted> out;
    int n = 0;
    for (const char* bad : {"", "abc", "1.5", "007", "-0", " 1", "1 ", "+1", "0x10", "2147483648", "-2147483649",
                            "99999999999999999999", "1e3"})
      out.push_back({"Key" + std::to_string(n++), bad,
                     fmt::format("holds the text '{}' under 'picstack.store.Key{}', which is not a 32-bit integer", bad,
                                 n - 1)});
    return out;
  }
  // Every value of the page's storage is a text.
  static std::vector<Planted> badTexts() { return {}; }
  void plant(const std::vector<Planted>& integers, const std::vector<Planted>&) {
    storage_->set(std::string(kStore) + "Good", "4");
    storage_->set(engine::BrowserKeyValueStore::textPrefixOf(kStore) + "Kept", "kept");
    for (const Planted& p : integers) storage_->set(kStore + p.key, p.value);
  }

  void useUpTheLogsSequence() {
    storage_->set(std::string(kLog) + "9999999999",
                  R"({"status":"Start","id":"LevelID 00000","wallTime":"2026-01-01T00:00:00.000Z","realtime":0})");
  }

 private:
  std::shared_ptr<engine::MemoryTextStorage> storage_ = std::make_shared<engine::MemoryTextStorage>();
};

ProgressionEvent event(const std::string& id) {
  return {ProgressionStatus::Complete, id, "2026-12-24T09:05:03.042Z", 1.5};
}

template <class Stores>
class StoreContract : public ::testing::Test {
 protected:
  Stores stores;
};

using Implementations = ::testing::Types<SqliteStores, BrowserStores>;
class ImplementationNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, SqliteStores> ? "Sqlite" : "Browser";
  }
};
TYPED_TEST_SUITE(StoreContract, Implementations, ImplementationNames);

TYPED_TEST(StoreContract, IntegersByKeyAreKeptAndReadBackAfterReopening) {
  CaptureSink log;
  const std::string odd = "x'); DROP TABLE kv; --";  // keys are data, never SQL
  {
    auto store = this->stores.open();
    EXPECT_FALSE(store->hasKey("Level"));
    EXPECT_EQ(store->getInt("Level"), 0) << "an absent key reads 0";
    store->setInt("Level", 3);
    store->setInt("Level", 12);
    store->setInt("Money", INT_MIN);
    store->setInt("Total", INT_MAX);
    store->setInt("Zero", 0);
    store->setInt(odd, 7);
    EXPECT_EQ(store->getInt("Level"), 12);
    EXPECT_TRUE(store->hasKey("Zero"));
    EXPECT_FALSE(store->hasKey("level")) << "keys are told apart by case";
  }
  auto reopened = this->stores.open();
  EXPECT_EQ(reopened->getInt("Level"), 12);
  EXPECT_EQ(reopened->getInt("Money"), INT_MIN);
  EXPECT_EQ(reopened->getInt("Total"), INT_MAX);
  EXPECT_EQ(reopened->getInt(odd), 7);
  EXPECT_TRUE(reopened->hasKey("Zero"));
  EXPECT_EQ(this->stores.durableInt("Level"), 12);
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TYPED_TEST(StoreContract, TextsAreKeptApartFromTheIntegersAndErasedAlone) {
  CaptureSink log;
  const std::string record = R"({"Level": 3, "Name": "ü", "cells": ["é"]})";
  const std::string large(200000, 'x');
  const std::string odd = "x'); DROP TABLE kv_text; --";
  {
    auto store = this->stores.open();
    EXPECT_EQ(store->getText("Saved"), std::nullopt);
    store->setInt("Saved", 3);
    store->setText("Saved", "first");
    store->setText("Saved", record);
    store->setText("Large", large);
    store->setText("Empty", "");
    store->setText(odd, "odd");
    store->setText("Gone", "soon");
    store->eraseText("Gone");
    store->eraseText("Never there");
    store->sync();
  }
  auto store = this->stores.open();
  EXPECT_EQ(store->getText("Saved"), record);
  EXPECT_EQ(store->getText("Large"), large);
  EXPECT_EQ(store->getText("Empty"), "");
  EXPECT_EQ(store->getText(odd), "odd");
  EXPECT_EQ(store->getText("Gone"), std::nullopt);
  EXPECT_EQ(store->getInt("Saved"), 3) << "the integer of the same name is another value";
  store->eraseText("Saved");
  EXPECT_EQ(store->getText("Saved"), std::nullopt);
  EXPECT_EQ(store->getInt("Saved"), 3) << "erasing a text leaves the integer of its name alone";
  EXPECT_EQ(this->stores.durableText("Large"), large);
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TYPED_TEST(StoreContract, AValueThatIsNoValueOfOursCountsAsAbsentWithOneErrorPerKeyUntilReplaced) {
  const std::vector<Planted> integers = TypeParam::badIntegers();
  const std::vector<Planted> texts = TypeParam::badTexts();
  this->stores.plant(integers, texts);
  CaptureSink log;
  auto store = this->stores.open();
  EXPECT_EQ(store->getInt("Good"), 4);
  EXPECT_EQ(store->getText("Kept"), "kept");
  for (int pass = 0; pass < 2; ++pass) {
    for (const Planted& p : integers) {
      EXPECT_FALSE(store->hasKey(p.key)) << p.key;
      EXPECT_EQ(store->getInt(p.key), 0) << p.key;
    }
    for (const Planted& p : texts) EXPECT_EQ(store->getText(p.key), std::nullopt) << p.key;
  }
  const std::vector<std::string> errors = log.errors();
  ASSERT_EQ(errors.size(), integers.size() + texts.size()) << "once a key, however often it is read";
  for (std::size_t i = 0; i < integers.size(); ++i) {
    EXPECT_NE(errors[i].find(integers[i].said), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find("its default is used"), std::string::npos) << errors[i];
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_NE(errors[integers.size() + i].find(texts[i].said), std::string::npos) << errors[integers.size() + i];
  // The next write replaces the value for good.
  for (const Planted& p : integers) store->setInt(p.key, 2);
  for (const Planted& p : texts) store->setText(p.key, "text now");
  auto reopened = this->stores.open();
  for (const Planted& p : integers) EXPECT_EQ(reopened->getInt(p.key), 2) << p.key;
  for (const Planted& p : texts) EXPECT_EQ(reopened->getText(p.key), "text now") << p.key;
  EXPECT_EQ(log.errors().size(), errors.size());
}

TYPED_TEST(StoreContract, AFullDiskLeavesTheRunInMemoryWithEverythingAndTheValueWhoseWriteFailed) {
  // Whichever write the disk refuses first: an integer, a text, a removal.
  struct Refused {
    const char* what;
    void (*write)(KeyValueStore&);
    const char* said;
  };
  const Refused refused[] = {
      {"an integer", [](KeyValueStore& s) { s.setInt("Level", 5); }, "could not write 'Level' = 5"},
      {"a text", [](KeyValueStore& s) { s.setText("LevelInProgress", std::string(20000, 'n')); },
       "could not write the text 'LevelInProgress' (20000 bytes)"},
      {"a removal", [](KeyValueStore& s) { s.eraseText("LevelInProgress"); },
       "could not write the removal of the text 'LevelInProgress'"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    TypeParam stores;
    auto store = stores.open();
    store->setInt("Level", 4);
    store->setInt("Tutorial", 1);
    store->setText("LevelInProgress", "saved on 4");
    store->setText("Other", "kept");
    CaptureSink log;
    stores.refuseWrites(true);
    r.write(*store);
    // Read at once, before any later write could put things right: the value whose write failed is
    // the one the store holds, and every value of every kind held before came along.
    EXPECT_FALSE(stores.onDisk(*store));
    EXPECT_EQ(store->getInt("Level"), r.write == refused[0].write ? 5 : 4);
    EXPECT_EQ(store->getText("LevelInProgress"), r.write == refused[1].write   ? std::optional(std::string(20000, 'n'))
                                                 : r.write == refused[2].write ? std::nullopt
                                                                               : std::optional<std::string>("saved on 4"));
    EXPECT_EQ(store->getInt("Tutorial"), 1) << "what was stored goes along";
    EXPECT_EQ(store->getText("Other"), "kept");
    store->setInt("Money", 10);
    store->eraseText("Other");
    stores.refuseWrites(false);
    ASSERT_EQ(log.errors().size(), 1u) << "said once: " << ::testing::PrintToString(log.errors());
    EXPECT_NE(log.errors()[0].find(r.said), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("progress is kept in memory from now on"), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(stores.onDisk(*store));
    EXPECT_EQ(store->getInt("Money"), 10) << "and the run goes on";
    EXPECT_EQ(store->getText("Other"), std::nullopt);
    EXPECT_EQ(stores.durableInt("Level"), 4) << "the disk keeps its last good values";
    EXPECT_EQ(stores.durableText("LevelInProgress"), "saved on 4");
    EXPECT_EQ(stores.durableText("Other"), "kept");
  }
}

TYPED_TEST(StoreContract, WhenTheDiskTakesWritesAgainTheRunIsWrittenBackWithItsValues) {
  auto store = this->stores.open();
  store->setInt("Level", 4);
  store->setInt("Tutorial", 1);
  store->setText("Gone", "erased while in memory");
  store->setText("Kept", "kept from before the fall");
  this->stores.refuseWrites(true);
  {
    CaptureSink quiet;
    store->setInt("Level", 5);
    store->setText("LevelInProgress", "saved on 5");
    store->eraseText("Gone");
    // Still full: the next writes stay in memory, and say nothing more.
    store->setInt("Level", 6);
    EXPECT_EQ(quiet.errors().size(), 1u);
  }
  this->stores.refuseWrites(false);
  CaptureSink log;
  store->setInt("Money", 10);  // the first write once there is room
  EXPECT_TRUE(this->stores.onDisk(*store));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  EXPECT_TRUE(log.contains(LogLevel::Info, "can be written again")) << ::testing::PrintToString(log.infos());
  EXPECT_EQ(this->stores.durableInt("Level"), 6) << "the run's values, not those of before the fall";
  EXPECT_EQ(this->stores.durableInt("Money"), 10);
  EXPECT_EQ(this->stores.durableText("LevelInProgress"), "saved on 5");
  EXPECT_EQ(this->stores.durableText("Gone"), std::nullopt);
  EXPECT_EQ(this->stores.durableInt("Tutorial"), 1) << "what the run held from before the fall is written back too";
  EXPECT_EQ(this->stores.durableText("Kept"), "kept from before the fall");
  store->setInt("Level", 7);
  EXPECT_EQ(this->stores.durableInt("Level"), 7) << "and later writes are on the disk again";
  store.reset();
  EXPECT_EQ(this->stores.open()->getInt("Level"), 7);
}

TYPED_TEST(StoreContract, TheStoreAndTheAnalyticsLogFallBackAndComeBackTogether) {
  auto store = this->stores.open();
  auto log = this->stores.openLog();
  log->joinGroup(store->fallbackGroup());
  store->setInt("Level", 8);
  ASSERT_TRUE(log->append(event("LevelID 00007")));
  CaptureSink capture;
  this->stores.refuseWrites(true);
  // The log cannot take the win: the store goes into memory with it, so that the next Level and its
  // Complete stay together.
  EXPECT_TRUE(log->append(event("LevelID 00008"))) << "the event is kept in memory";
  store->setInt("Level", 9);
  EXPECT_TRUE(log->append(event("LevelID 00009")));
  ASSERT_EQ(capture.errors().size(), 1u) << ::testing::PrintToString(capture.errors());
  EXPECT_NE(capture.errors()[0].find("'LevelID 00008' could not be written"), std::string::npos) << capture.errors()[0];
  EXPECT_FALSE(this->stores.onDisk(*store));
  EXPECT_EQ(this->stores.durableInt("Level"), 8);
  EXPECT_EQ(this->stores.durableEventIds(), std::vector<std::string>{"LevelID 00007"});
  ASSERT_EQ(log->events().size(), 3u) << "the log reads what it keeps in memory";

  this->stores.refuseWrites(false);
  store->setInt("Level", 10);  // either may be the first to write once there is room
  EXPECT_TRUE(this->stores.onDisk(*store));
  EXPECT_EQ(this->stores.durableInt("Level"), 10);
  EXPECT_EQ(this->stores.durableEventIds(),
            (std::vector<std::string>{"LevelID 00007", "LevelID 00008", "LevelID 00009"}));
  ASSERT_TRUE(log->append(event("LevelID 00010")));
  EXPECT_EQ(this->stores.durableEventIds().size(), 4u) << "the log writes to its file again";
  EXPECT_EQ(capture.errors().size(), 1u);
}

// Going to the background may be the run's last moment: the store tries there too, with its log.
TYPED_TEST(StoreContract, GoingToTheBackgroundWritesTheRunBackOnceTheDiskTakesIt) {
  auto store = this->stores.open();
  auto log = this->stores.openLog();
  log->joinGroup(store->fallbackGroup());
  store->setInt("Level", 4);
  CaptureSink capture;
  this->stores.refuseWrites(true);
  store->setInt("Level", 5);
  ASSERT_TRUE(log->append(event("LevelID 00004")));
  store->sync();
  EXPECT_FALSE(this->stores.onDisk(*store)) << "the disk is still full";
  EXPECT_EQ(this->stores.durableInt("Level"), 4);
  this->stores.refuseWrites(false);
  store->sync();
  EXPECT_TRUE(this->stores.onDisk(*store));
  EXPECT_EQ(this->stores.durableInt("Level"), 5);
  EXPECT_EQ(this->stores.durableEventIds(), std::vector<std::string>{"LevelID 00004"});
  EXPECT_EQ(capture.errors().size(), 1u) << ::testing::PrintToString(capture.errors());
}

// The log joins the store's group when analytics starts, which may be after the store fell back.
TYPED_TEST(StoreContract, ALogJoiningAStoreAlreadyInMemoryGoesThereWithItAndBackWithIt) {
  auto store = this->stores.open();
  auto log = this->stores.openLog();
  ASSERT_TRUE(log->append(event("LevelID 00001")));
  CaptureSink capture;
  this->stores.refuseWrites(true);
  store->setInt("Level", 2);
  ASSERT_FALSE(this->stores.onDisk(*store));
  log->joinGroup(store->fallbackGroup());
  EXPECT_TRUE(log->append(event("LevelID 00002"))) << "kept in memory with the store's Level";
  EXPECT_EQ(capture.errors().size(), 1u) << "the store said it; the log has nothing to add: "
                                          << ::testing::PrintToString(capture.errors());
  EXPECT_EQ(this->stores.durableEventIds(), std::vector<std::string>{"LevelID 00001"});
  this->stores.refuseWrites(false);
  EXPECT_TRUE(log->append(event("LevelID 00003")));
  EXPECT_TRUE(this->stores.onDisk(*store)) << "the log's first write once there is room takes the store back too";
  EXPECT_EQ(this->stores.durableInt("Level"), 2);
  EXPECT_EQ(this->stores.durableEventIds(),
            (std::vector<std::string>{"LevelID 00001", "LevelID 00002", "LevelID 00003"}));
  EXPECT_EQ(capture.errors().size(), 1u);
}

TYPED_TEST(StoreContract, ALogWhoseEventNumbersAreUsedUpSaysSoOnceAndLeavesTheStoreAlone) {
  this->stores.useUpTheLogsSequence();
  auto store = this->stores.open();
  auto log = this->stores.openLog();
  log->joinGroup(store->fallbackGroup());
  const std::vector<std::string> before = this->stores.durableEventIds();
  CaptureSink capture;
  EXPECT_FALSE(log->append(event("LevelID 00001")));
  EXPECT_FALSE(log->append(event("LevelID 00002")));
  EXPECT_FALSE(log->append(event("LevelID 00003")));
  ASSERT_EQ(capture.errors().size(), 1u) << "once, then counted";
  EXPECT_NE(capture.errors()[0].find("sequence of event numbers is used up"), std::string::npos) << capture.errors()[0];
  EXPECT_EQ(capture.errors()[0].find("full"), std::string::npos) << "it is no full disk: " << capture.errors()[0];
  EXPECT_EQ(this->stores.durableEventIds(), before) << "no entry is overwritten";
  store->setInt("Level", 2);
  EXPECT_TRUE(this->stores.onDisk(*store)) << "the disk is fine: the store stays on it";
  EXPECT_EQ(this->stores.durableInt("Level"), 2);
}

}  // namespace
