// The browser build's store and analytics log over text storage (the page's localStorage there,
// memory here), in what is their own: the keys their values live under, a NUL the page cannot keep,
// the log's entries. The contract both stores keep is in tests/engine/store/store_contract_test.cpp.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/web/browser_stores.h"
#include "engine/core/log.h"

namespace {

using engine::BrowserAnalyticsStore;
using engine::BrowserKeyValueStore;
using engine::MemoryTextStorage;
using engine::ProgressionEvent;
using engine::ProgressionStatus;

constexpr const char* kPrefix = "picstack.store.";

// Numbers are stored as decimal text under the prefix and the name. Texts go under a prefix of
// their own, picstack.store-text., so a number and a text of the same name cannot overwrite each
// other.
TEST(BrowserKeyValueStore, KeepsEachValueAsTextUnderItsPrefixBesideOthersOfThePage) {
  auto storage = std::make_shared<MemoryTextStorage>();
  storage->set("other.Level", "7");  // the page's storage is shared with others
  BrowserKeyValueStore store(storage, kPrefix);
  store.setInt("Level", 12);
  // The smallest int, written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  store.setInt("Money", -2147483647 - 1);
  store.setText("LevelInProgress", "{}");
  EXPECT_EQ(storage->get("picstack.store.Level"), "12");
  EXPECT_EQ(storage->get("picstack.store.Money"), "-2147483648");
  EXPECT_EQ(storage->get("picstack.store-text.LevelInProgress"), "{}");
  EXPECT_EQ(storage->get("other.Level"), "7");
  // There is no file behind this store, so it has no path to give.
  EXPECT_TRUE(store.path().empty());
}

TEST(BrowserKeyValueStore, RefusesATextWithANulCharacterWhichThePageCannotKeepWhole) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserKeyValueStore store(storage, kPrefix);
  engine::CaptureSink log;
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // only "a".
  store.setText("Broken", std::string("a\0b", 3));
  EXPECT_EQ(store.getText("Broken"), std::nullopt) << "a text the page could not keep whole is not kept at all";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("holds a NUL character"), std::string::npos);
}

// The leading slash and the extension go, the other slash becomes a dot, and a closing dot parts
// the prefix from the key. The folder stays in, so stores of the same file name in different
// folders do not mix.
TEST(BrowserKeyValueStore, EachStoreFileKeepsItsValuesUnderItsFolderAndName) {
  EXPECT_EQ(engine::storagePrefixFor("/picstack/store.sqlite"), "picstack.store.");
  EXPECT_EQ(engine::storagePrefixFor("/picstack/analytics.sqlite"), "picstack.analytics.");
  EXPECT_EQ(engine::storagePrefixFor("/other/store.sqlite"), "other.store.");
  EXPECT_EQ(engine::storagePrefixFor("store.sqlite"), "store.");
}

// The wall time is the same for each event, so order in the log can come only from the entry
// numbers.
ProgressionEvent event(ProgressionStatus status, const std::string& id, double realtime) {
  return {status, id, "2026-12-24T09:05:03.042Z", realtime};
}

TEST(BrowserAnalyticsStore, AppendsEventsInOrderAndAReopenedLogGoesOnAfterThem) {
  auto storage = std::make_shared<MemoryTextStorage>();
  {
    BrowserAnalyticsStore log(storage, "picstack.analytics.");
    // Eleven events take the numbers 0 to 10, which crosses from one digit to two: without the
    // leading zeros, 10 would sort before 2 as text.
    for (int i = 0; i < 11; ++i)
      EXPECT_TRUE(log.append(event(i % 2 ? ProgressionStatus::Complete : ProgressionStatus::Start,
                                   "LevelID " + std::to_string(10000 + i), i * 0.5)));
  }
  BrowserAnalyticsStore reopened(storage, "picstack.analytics.");
  // A log opened on used storage must find the next free number itself; starting again at 0 would
  // overwrite the first event.
  ASSERT_TRUE(reopened.append(event(ProgressionStatus::Start, "LevelID 99999", 9.25)));
  const std::vector<ProgressionEvent> events = reopened.events();
  ASSERT_EQ(events.size(), 12u);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(events[static_cast<std::size_t>(i)].id, "LevelID " + std::to_string(10000 + i));
    EXPECT_EQ(events[static_cast<std::size_t>(i)].status, i % 2 ? ProgressionStatus::Complete : ProgressionStatus::Start);
  }
  EXPECT_EQ(events.back().id, "LevelID 99999");
  EXPECT_EQ(events.back().wallTime, "2026-12-24T09:05:03.042Z");
  EXPECT_DOUBLE_EQ(events.back().realtime, 9.25);
  // The twelfth event has number 11, padded to ten digits.
  EXPECT_EQ(storage->get("picstack.analytics.0000000011").has_value(), true);
}

// The entry numbers are a counter with a largest value: the last number is taken, the one after it
// is not, and the log says so once.
TEST(BrowserAnalyticsStore, TheLastEntryNumberIsTakenAndNoneAfterIt) {
  auto storage = std::make_shared<MemoryTextStorage>();
  // Seeds the number just below the largest that ten digits can hold, so the next append takes
  // 9999999999 and the one after it has no number left.
  storage->set("picstack.analytics.9999999998", R"({"status":"Start","id":"LevelID 00001","wallTime":"t","realtime":1})");
  BrowserAnalyticsStore log(storage, "picstack.analytics.");
  engine::CaptureSink capture;
  EXPECT_TRUE(log.append(event(ProgressionStatus::Complete, "LevelID 00001", 2.0)));
  EXPECT_TRUE(storage->get("picstack.analytics.9999999999").has_value());
  // A refused append returns false, and the second refusal adds no further error: the one logged
  // names the event lost first.
  EXPECT_FALSE(log.append(event(ProgressionStatus::Start, "LevelID 00002", 3.0)));
  EXPECT_FALSE(log.append(event(ProgressionStatus::Complete, "LevelID 00002", 4.0)));
  // The seeded entry and the one append that succeeded.
  EXPECT_EQ(storage->keys("picstack.analytics.").size(), 2u) << "nothing is written under an eleven-digit key";
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("'LevelID 00002' is lost"), std::string::npos) << capture.errors()[0];
  const std::vector<ProgressionEvent> events = log.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back().status, ProgressionStatus::Complete);
}

// Four entries are spoiled in different ways: text that is not JSON, a status that is not known,
// an id that is a number, and a key without an entry number. Each costs one error when the events
// are read, and none hides the good events.
TEST(BrowserAnalyticsStore, EntriesThatAreNoEventsAreLoggedAndLeftOut) {
  auto storage = std::make_shared<MemoryTextStorage>();
  storage->set("picstack.analytics.0000000000", "not json");
  storage->set("picstack.analytics.0000000001", R"({"status":"Paused","id":"x","wallTime":"t","realtime":1})");
  storage->set("picstack.analytics.0000000002", R"({"status":"Start","id":7,"wallTime":"t","realtime":1})");
  storage->set("picstack.analytics.notes", "someone else's");
  BrowserAnalyticsStore log(storage, "picstack.analytics.");
  ASSERT_TRUE(log.append(event(ProgressionStatus::Start, "LevelID 00000", 0.1)));
  ASSERT_TRUE(log.append(event(ProgressionStatus::Complete, "LevelID 00000", 2.5)));
  // Set up after the appends, so the count below covers only what events() logs.
  engine::CaptureSink capture;
  const std::vector<ProgressionEvent> events = log.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  EXPECT_EQ(capture.errors().size(), 4u);
}

// An append returns true although the storage refuses it, because the event is held in memory. The
// next append that gets through also writes those held back, ahead of its own event.
TEST(BrowserAnalyticsStore, ALogOfNoGroupKeepsARefusedEventInMemoryAndWritesItWhenTheStorageTakesItAgain) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserAnalyticsStore log(storage, "picstack.analytics.");
  storage->refuseWrites(true);
  engine::CaptureSink capture;
  EXPECT_TRUE(log.append(event(ProgressionStatus::Start, "LevelID 00003", 0.0)));
  EXPECT_TRUE(log.append(event(ProgressionStatus::Complete, "LevelID 00003", 0.0)));
  // Two writes were refused, but only the first is reported.
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("'LevelID 00003' could not be written"), std::string::npos);
  EXPECT_TRUE(storage->keys("picstack.analytics.").empty());
  storage->refuseWrites(false);
  EXPECT_TRUE(log.append(event(ProgressionStatus::Start, "LevelID 00004", 0.0)));
  // Two events held back and the new one make three entries.
  EXPECT_EQ(storage->keys("picstack.analytics.").size(), 3u);
  // A second log sees only what reached the storage, so this shows that the held events were
  // really written, and in their order.
  BrowserAnalyticsStore reopened(storage, "picstack.analytics.");
  ASSERT_EQ(reopened.events().size(), 3u);
  EXPECT_EQ(reopened.events()[2].id, "LevelID 00004");
}

}  // namespace
