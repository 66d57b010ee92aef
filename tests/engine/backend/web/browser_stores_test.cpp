// The browser build's store and analytics log over text storage (the page's localStorage there,
// memory here): values under their prefix, bad values treated as the native store treats them, a
// full storage that the store leaves for memory without losing the run's progress.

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

// The tests also read and write the storage directly under this prefix, so they fix the key format
// that saved progress depends on.
constexpr const char* kPrefix = "picstack.store.";

TEST(BrowserKeyValueStore, KeepsEachValueAsTextUnderItsPrefixAndReadsItBack) {
  // The storage is shared so that it can serve two stores in turn, which is how a page reload is
  // imitated below.
  auto storage = std::make_shared<MemoryTextStorage>();
  storage->set("other.Level", "7");  // the page's storage is shared with others
  BrowserKeyValueStore store(storage, kPrefix);
  EXPECT_FALSE(store.hasKey("Level"));
  EXPECT_EQ(store.getInt("Level"), 0);
  store.setInt("Level", 12);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider type.
  store.setInt("Money", -2147483647 - 1);
  store.setInt("TotalMoneyCount", 2147483647);
  EXPECT_EQ(storage->get("picstack.store.Level"), "12");
  EXPECT_EQ(storage->get("other.Level"), "7");
  // Another store over the same storage (the page reloaded) reads what was written.
  BrowserKeyValueStore reopened(storage, kPrefix);
  EXPECT_TRUE(reopened.hasKey("Level"));
  EXPECT_EQ(reopened.getInt("Level"), 12);
  EXPECT_EQ(reopened.getInt("Money"), -2147483647 - 1);
  EXPECT_EQ(reopened.getInt("TotalMoneyCount"), 2147483647);
  EXPECT_TRUE(reopened.path().empty());
}

TEST(BrowserKeyValueStore, AValueNotWrittenAsTheStoreWritesIntegersCountsAsAbsentWithOneErrorUntilReplaced) {
  // Several of these parse as numbers, yet the store would never write them so: "007", "-0", "+1",
  // "1e3" and those with spaces. 2147483648 is one above the largest 32-bit integer and
  // -2147483649 one below the smallest.
  for (const char* bad : {"", "abc", "1.5", "007", "-0", " 1", "1 ", "+1", "0x10", "2147483648", "-2147483649",
                          "99999999999999999999", "1e3"}) {
    SCOPED_TRACE(std::string("stored text '") + bad + "'");
    auto storage = std::make_shared<MemoryTextStorage>();
    storage->set("picstack.store.Level", bad);
    BrowserKeyValueStore store(storage, kPrefix);
    // The sink is created after the store, so the one error counted comes from the reads: hasKey
    // logs it and getInt does not repeat it.
    engine::CaptureSink log;
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_EQ(store.getInt("Level"), 0);
    ASSERT_EQ(log.errors().size(), 1u) << "once, however often it is read";
    EXPECT_NE(log.errors()[0].find("under 'picstack.store.Level', which is not a 32-bit integer"), std::string::npos)
        << log.errors()[0];
    // Writing a good value replaces the bad text, and reading it back adds no error.
    store.setInt("Level", 3);
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(log.errors().size(), 1u);
  }
}

TEST(BrowserKeyValueStore, AStorageThatRefusesAWriteLeavesTheRunInMemoryWithEverythingItHeld) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserKeyValueStore store(storage, kPrefix);
  // Level is written again after the storage starts refusing, Tutorial is not. Tutorial therefore
  // shows that the move to memory carries over values other than the one being written.
  store.setInt("Level", 4);
  store.setInt("Tutorial", 1);
  storage->refuseWrites(true);  // the quota is full
  engine::CaptureSink log;
  store.setInt("Level", 5);
  store.setInt("Money", 10);
  // Two writes follow the refusal but only the first meets it; by the second the store already
  // works in memory.
  ASSERT_EQ(log.errors().size(), 1u) << "said once";
  EXPECT_NE(log.errors()[0].find("progress is kept in memory for this run only"), std::string::npos);
  EXPECT_EQ(store.getInt("Level"), 5) << "the run moves forward";
  EXPECT_EQ(store.getInt("Tutorial"), 1) << "what was stored goes along";
  EXPECT_EQ(store.getInt("Money"), 10);
  EXPECT_EQ(storage->get("picstack.store.Level"), "4") << "the page's storage keeps its last good value";
  EXPECT_EQ(store.storage().name(), "memory");
}

TEST(BrowserKeyValueStore, KeepsTextsApartFromTheIntegersAndErasesThemAlone) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserKeyValueStore store(storage, kPrefix);
  EXPECT_EQ(store.getText("LevelInProgress"), std::nullopt);
  // An integer and a text may share a name because texts go under "picstack.store-text." and
  // integers under "picstack.store.".
  store.setInt("LevelInProgress", 5);
  // Quotes, braces and non-ASCII letters check that the text is stored exactly as given, with no
  // escaping added.
  const std::string record = R"({"level": 3, "cells": ["é", "ü"]})";
  store.setText("LevelInProgress", record);
  store.setText("Empty", "");
  EXPECT_EQ(storage->get("picstack.store-text.LevelInProgress"), record);
  BrowserKeyValueStore reopened(storage, kPrefix);
  EXPECT_EQ(reopened.getText("LevelInProgress"), record);
  // An empty text is a value of its own, distinct from the nullopt of a text that was never set.
  EXPECT_EQ(reopened.getText("Empty"), "");
  EXPECT_EQ(reopened.getInt("LevelInProgress"), 5);
  reopened.eraseText("LevelInProgress");
  reopened.eraseText("NeverSet");
  EXPECT_EQ(reopened.getText("LevelInProgress"), std::nullopt);
  EXPECT_EQ(reopened.getInt("LevelInProgress"), 5) << "the integer of the same name stays";
  engine::CaptureSink log;
  reopened.sync();
  // The length is passed explicitly, since building the string from the literal alone would stop
  // at the NUL and store just "a".
  reopened.setText("Broken", std::string("a\0b", 3));
  EXPECT_EQ(reopened.getText("Broken"), std::nullopt) << "a text the page could not keep whole is not kept at all";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("holds a NUL character"), std::string::npos);
}

TEST(BrowserKeyValueStore, AFullStorageTakesTheTextsIntoMemoryToo) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserKeyValueStore store(storage, kPrefix);
  store.setText("LevelInProgress", "saved");
  store.setInt("Level", 2);
  storage->refuseWrites(true);
  engine::CaptureSink log;
  // Here an erase, not a set, is the first change refused. It too moves the store to memory, where
  // the text is then gone while Level is still there.
  store.eraseText("LevelInProgress");
  EXPECT_EQ(store.getText("LevelInProgress"), std::nullopt);
  EXPECT_EQ(store.getInt("Level"), 2);
  store.setText("Other", "kept");
  EXPECT_EQ(store.getText("Other"), "kept");
  EXPECT_EQ(log.errors().size(), 1u);
  // The erase never reached the page's storage, so the old text is still in it.
  EXPECT_EQ(storage->get("picstack.store-text.LevelInProgress"), "saved");
}

TEST(BrowserKeyValueStore, EachStoreFileKeepsItsValuesUnderItsFolderAndName) {
  // The prefix is the name of the last folder, the file name without its extension, and a dot
  // after each. A bare file name has no folder part, so "store.sqlite" gives "store.".
  EXPECT_EQ(engine::storagePrefixFor("/picstack/store.sqlite"), "picstack.store.");
  EXPECT_EQ(engine::storagePrefixFor("/picstack/analytics.sqlite"), "picstack.analytics.");
  EXPECT_EQ(engine::storagePrefixFor("/other/store.sqlite"), "other.store.");
  EXPECT_EQ(engine::storagePrefixFor("store.sqlite"), "store.");
}

// Builds an event with a fixed wall time, so the tests vary only the status, id and realtime.
ProgressionEvent event(ProgressionStatus status, const std::string& id, double realtime) {
  return {status, id, "2026-12-24T09:05:03.042Z", realtime};
}

TEST(BrowserAnalyticsStore, AppendsEventsInOrderAndAReopenedLogGoesOnAfterThem) {
  auto storage = std::make_shared<MemoryTextStorage>();
  {
    // The inner scope ends the first log before the second one opens on the same storage.
    BrowserAnalyticsStore log(storage, "picstack.analytics.");
    // Eleven events take the numbering past 9, where keys without padding would sort 10 before 2.
    // Even numbers are Start and odd ones Complete, so a swapped pair would show in the status as
    // well as the id.
    for (int i = 0; i < 11; ++i)
      EXPECT_TRUE(log.append(event(i % 2 ? ProgressionStatus::Complete : ProgressionStatus::Start,
                                   "LevelID " + std::to_string(10000 + i), i * 0.5)));
  }
  BrowserAnalyticsStore reopened(storage, "picstack.analytics.");
  // The first log used the numbers 0 to 10, so the reopened one has to go on at 11. Starting again
  // from 0 would overwrite the oldest event.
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
  EXPECT_EQ(storage->get("picstack.analytics.0000000011").has_value(), true);
}

TEST(BrowserAnalyticsStore, EntriesThatAreNoEventsAreLoggedAndLeftOut) {
  auto storage = std::make_shared<MemoryTextStorage>();
  // Each entry fails in its own way: text that is not JSON, an unknown status, an id that is a
  // number, and a key with the prefix but no number after it.
  storage->set("picstack.analytics.0000000000", "not json");
  storage->set("picstack.analytics.0000000001", R"({"status":"Paused","id":"x","wallTime":"t","realtime":1})");
  storage->set("picstack.analytics.0000000002", R"({"status":"Start","id":7,"wallTime":"t","realtime":1})");
  storage->set("picstack.analytics.notes", "someone else's");
  BrowserAnalyticsStore log(storage, "picstack.analytics.");
  // Appending works beside the broken entries, and both new events are read back in order.
  ASSERT_TRUE(log.append(event(ProgressionStatus::Start, "LevelID 00000", 0.1)));
  ASSERT_TRUE(log.append(event(ProgressionStatus::Complete, "LevelID 00000", 2.5)));
  engine::CaptureSink capture;
  const std::vector<ProgressionEvent> events = log.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  // One error for each of the four bad entries, logged while reading: the sink was created only
  // after the log was opened and appended to.
  EXPECT_EQ(capture.errors().size(), 4u);
}

TEST(BrowserAnalyticsStore, AnEventTheStorageRefusesIsReportedAsLost) {
  auto storage = std::make_shared<MemoryTextStorage>();
  BrowserAnalyticsStore log(storage, "picstack.analytics.");
  storage->refuseWrites(true);
  engine::CaptureSink capture;
  // Unlike the key-value store, the log does not move to memory when a write is refused: append
  // returns false and the event is lost.
  EXPECT_FALSE(log.append(event(ProgressionStatus::Start, "LevelID 00003", 0.0)));
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("'LevelID 00003' could not be written"), std::string::npos);
  storage->refuseWrites(false);
  EXPECT_TRUE(log.append(event(ProgressionStatus::Start, "LevelID 00004", 0.0)));
  // Once writes are accepted again only the new event is there; the refused one was not kept for a
  // later try.
  ASSERT_EQ(log.events().size(), 1u);
}

}  // namespace
