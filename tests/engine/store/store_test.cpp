// The key-value store: integers by key, durable when a set returns, and a damaged file moved aside.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using engine::CaptureSink;
using engine::KeyValueStore;
using engine::LogLevel;

// A fresh folder per test, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / ("picstack-store-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Files in the folder other than the store itself (what was moved aside).
std::vector<fs::path> asideFiles(const fs::path& dir, const fs::path& store) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path() != store && entry.path().filename().string().find(".corrupt-") != std::string::npos)
      out.push_back(entry.path());
  return out;
}

TEST(KeyValueStore, GetSetAndHasKey) {
  CaptureSink log;
  auto store = KeyValueStore::openInMemory();
  EXPECT_FALSE(store->hasKey("Level"));
  EXPECT_EQ(store->getInt("Level"), 0);
  store->setInt("Level", 3);
  store->setInt("Level", 4);
  store->setInt("Money", INT_MIN);
  store->setInt("Total", INT_MAX);
  // Keys are data, never SQL.
  const std::string odd = "x'); DROP TABLE kv; --";
  store->setInt(odd, 7);
  store->setInt("Zero", 0);
  EXPECT_TRUE(store->hasKey("Level"));
  EXPECT_EQ(store->getInt("Level"), 4);
  EXPECT_EQ(store->getInt("Money"), INT_MIN);
  EXPECT_EQ(store->getInt("Total"), INT_MAX);
  EXPECT_EQ(store->getInt(odd), 7);
  EXPECT_TRUE(store->hasKey("Zero"));
  EXPECT_FALSE(store->hasKey("level"));
  EXPECT_TRUE(store->path().empty());
  EXPECT_TRUE(log.entries().empty());
}

TEST(KeyValueStore, ValuesSurviveReopening) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  {
    auto store = KeyValueStore::openFile(file);
    store->setInt("Level", 12);
    EXPECT_EQ(store->path(), file);
  }
  auto store = KeyValueStore::openFile(file);
  EXPECT_EQ(store->getInt("Level"), 12);
}

TEST(KeyValueStore, SetIsDurableWhenItReturnsEvenIfTheProcessIsKilledRightAfter) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Before", 1);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own connection: nothing of the parent's SQLite state crosses the fork.
    auto store = KeyValueStore::openFile(file);
    for (int i = 0; i < 20; ++i) store->setInt("Key" + std::to_string(i), i * 10);
    store->setInt("Level", 42);
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  EXPECT_EQ(store->getInt("Before"), 1);
  EXPECT_EQ(store->getInt("Level"), 42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store->getInt("Key" + std::to_string(i)), i * 10);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(asideFiles(dir.path, file).empty());
}

// The bytes of a healthy store with enough keys to span several pages. Made once per run: each of
// its 400 writes is a durable commit, seconds of waiting on the disk in all.
const std::string& healthyStoreBytes() {
  static const std::string bytes = [] {
    TempDir dir;
    const fs::path file = dir.path / "healthy.sqlite";
    {
      auto store = KeyValueStore::openFile(file);
      for (int i = 0; i < 400; ++i) store->setInt("SomeLongerKeyName_" + std::to_string(i), i);
    }
    return readAll(file);
  }();
  return bytes;
}

struct DamageCase {
  const char* name;
  std::string (*damage)(std::string healthy);
};

const DamageCase kDamages[] = {
    {"text file", [](std::string) { return std::string("this is not a database, it is a note\n"); }},
    {"random bytes",
     [](std::string) {
       std::string s(8192, '\0');
       for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
       return s;
     }},
    {"truncated", [](std::string h) { return h.substr(0, h.size() / 3); }},
    {"pages overwritten",
     [](std::string h) {
       for (std::size_t i = 4096; i < h.size() && i < 4096 * 3; ++i) h[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
       return h;
     }},
    {"header overwritten", [](std::string h) { return "garbage!" + h.substr(8); }},
};

TEST(KeyValueStore, DamagedFileIsMovedAsideNamedInTheErrorAndAFreshStoreStarts) {
  // Made before the cases' folders: its own folder is named after this test too.
  const std::string& healthy = healthyStoreBytes();
  for (const DamageCase& c : kDamages) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "store.sqlite";
    const std::string damaged = c.damage(healthy);
    writeAll(file, damaged);

    CaptureSink log;
    auto store = KeyValueStore::openFile(file);
    const std::vector<fs::path> aside = asideFiles(dir.path, file);
    ASSERT_EQ(aside.size(), 1u);
    // Nothing is deleted: the damaged bytes are kept as they were.
    EXPECT_EQ(readAll(aside[0]), damaged);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(file.string() + "'"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(aside[0].string()), std::string::npos) << log.errors()[0];

    EXPECT_EQ(store->path(), file);
    EXPECT_FALSE(store->hasKey("SomeLongerKeyName_1"));
    store->setInt("Level", 5);
    EXPECT_EQ(store->getInt("Level"), 5);
    store.reset();
    log.clear();
    EXPECT_EQ(KeyValueStore::openFile(file)->getInt("Level"), 5);
    EXPECT_TRUE(log.errors().empty());
  }
}

TEST(KeyValueStore, StoreLockedByAnotherProgramIsNotMovedAside) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 9);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  EXPECT_TRUE(asideFiles(dir.path, file).empty());
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "kept in memory"));
  // The game goes on in memory.
  store->setInt("Level", 10);
  EXPECT_EQ(store->getInt("Level"), 10);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();
  EXPECT_EQ(KeyValueStore::openFile(file)->getInt("Level"), 9);
}

}  // namespace
