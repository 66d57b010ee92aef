// The key-value store: integers by key, durable when a set returns, and a damaged file moved aside.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "engine/store/user_folder_lock.h"

namespace {

namespace fs = std::filesystem;
using engine::CaptureSink;
using engine::KeyValueStore;
using engine::LogLevel;
using engine::UserFolderLock;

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
    // Passes SQLite's quick check; only the full one finds the index that lost its last row.
    {"cut by its last byte", [](std::string h) { return h.substr(0, h.size() - 1); }},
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

// Runs `check` in a child process (as the user `nobody` when asked) and returns what it reported:
// empty when every expectation held. Expectations in a child would not reach the parent's results.
std::string inChild(const std::function<std::string()>& check, bool asNobody = false) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(pipeFds[0]);
    std::string report;
    if (asNobody) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) report = "cannot become nobody";
    }
    if (report.empty()) report = check();
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], report.data(), report.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child died: " + report;
  return report;
}

// "" when `actual` is what was expected, else both, for the child's report.
template <class T>
std::string expectEq(const char* what, const T& actual, const T& expected) {
  if (actual == expected) return "";
  std::ostringstream out;
  out << what << ": got " << ::testing::PrintToString(actual) << ", expected " << ::testing::PrintToString(expected)
      << "\n";
  return out.str();
}

// A store whose file can be read but not written: the run goes on from its values, in memory, and
// says so once, at the start.
std::string checkUnwritableAtOpen(const fs::path& file) {
  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  std::string report = expectEq("Level read from the file", store->getInt("Level"), 7);
  report += expectEq("store in memory", store->path().empty(), true);
  const std::vector<std::string> errors = log.errors();
  report += expectEq("errors at start", errors.size(), std::size_t{1});
  if (!errors.empty() && (errors[0].find(file.string()) == std::string::npos ||
                          errors[0].find("cannot be written") == std::string::npos ||
                          errors[0].find("nothing of this run is saved") == std::string::npos))
    report += "the error does not name the file and say that nothing is saved: " + errors[0] + "\n";
  store->setInt("Level", 8);
  store->setInt("Level", 9);
  report += expectEq("Level after two wins", store->getInt("Level"), 9);
  report += expectEq("errors after the writes", log.errors().size(), std::size_t{1});
  return report;
}

TEST(KeyValueStore, AReadOnlyStoreIsReadAndTheRunGoesOnInMemoryWithOneError) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 7);
  const std::string before = readAll(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (geteuid() == 0) {
    // Root writes read-only files anyway: the check runs as nobody, who owns the folder but may only
    // read the file.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "running as root and there is no user nobody to read the store as";
    ASSERT_EQ(chown(dir.path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string report = inChild([&] { return checkUnwritableAtOpen(file); }, true);
    if (report == "cannot become nobody") GTEST_SKIP() << "running as root and cannot drop to the user nobody";
    EXPECT_EQ(report, "");
  } else {
    EXPECT_EQ(checkUnwritableAtOpen(file), "");
  }
  EXPECT_EQ(readAll(file), before) << "the read-only file was written";
}

TEST(KeyValueStore, ADiskThatFillsUpMovesTheStoreIntoMemoryWithOneError) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 7);
  // A file size limit of zero makes every write that grows a file fail, as a full disk does: the
  // rollback journal of the next commit cannot be written.
  const auto fill = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
  };
  // The disk is full when the game starts.
  EXPECT_EQ(inChild([&] {
              fill();
              return checkUnwritableAtOpen(file);
            }),
            "");

  // The disk fills during the run: the first failed write says so, the next ones go to memory.
  const std::string during = inChild([&] {
    CaptureSink log;
    auto store = KeyValueStore::openFile(file);
    std::string report = expectEq("opened on the file", store->path(), file);
    fill();
    store->setInt("Level", 8);
    store->setInt("Level", 9);
    report += expectEq("Level", store->getInt("Level"), 9);
    report += expectEq("store in memory", store->path().empty(), true);
    const std::vector<std::string> errors = log.errors();
    report += expectEq("errors", errors.size(), std::size_t{1});
    if (!errors.empty() && (errors[0].find("could not write 'Level' = 8") == std::string::npos ||
                            errors[0].find(file.string()) == std::string::npos ||
                            errors[0].find("nothing more is saved") == std::string::npos))
      report += "the error does not say what failed and what it means: " + errors[0] + "\n";
    return report;
  });
  EXPECT_EQ(during, "");
  EXPECT_EQ(KeyValueStore::openFile(file)->getInt("Level"), 7) << "the file kept its last good value";
}

TEST(KeyValueStore, ValuesThatAreNotIntegersCountAsAbsentWithOneErrorPerKey) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  struct Case {
    const char* key;
    const char* value;  // an SQL literal
    const char* said;
  };
  const Case cases[] = {
      {"Level", "'three'", "holds the text 'three' under 'Level'"},
      {"Sound", "NULL", "holds NULL under 'Sound'"},
      {"Haptic", "x'0102'", "holds a blob of 2 bytes under 'Haptic'"},
      {"Money", "99999999999", "holds 99999999999, outside the 32-bit integer range under 'Money'"},
      {"Tutorial", "1.5", "holds the number 1.5 under 'Tutorial'"},
  };
  {
    // A table as another version of the game might have made it, without the NOT NULL.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER); INSERT INTO kv VALUES ('Good', 4)";
    for (const Case& c : cases) sql += std::string(", ('") + c.key + "', " + c.value + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  EXPECT_EQ(store->getInt("Good"), 4);
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) {
      EXPECT_FALSE(store->hasKey(c.key)) << c.key;
      EXPECT_EQ(store->getInt(c.key), 0) << c.key;
    }
  const std::vector<std::string> errors = log.errors();
  ASSERT_EQ(errors.size(), std::size(cases)) << ::testing::PrintToString(errors);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find(cases[i].said), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find("its default is used"), std::string::npos) << errors[i];
  }
  // The next write replaces the value for good.
  store->setInt("Level", 2);
  EXPECT_TRUE(store->hasKey("Level"));
  EXPECT_EQ(KeyValueStore::openFile(file)->getInt("Level"), 2);
}

TEST(KeyValueStore, AnotherProgramsDatabaseIsMovedAsideWithoutATableOfOurs) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text TEXT); CREATE TABLE tags (name TEXT)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string theirs = readAll(file);
  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  const std::vector<fs::path> aside = asideFiles(dir.path, file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readAll(aside[0]), theirs) << "another program's file was changed";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("it is not ours: it holds the tables notes, tags but no kv"), std::string::npos)
      << log.errors()[0];
  store->setInt("Level", 1);
  EXPECT_EQ(store->path(), file);
}

TEST(KeyValueStore, ACopyReadsTheFileAndNeverWritesIt) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 6);
  const std::string before = readAll(file);
  CaptureSink log;
  auto copy = KeyValueStore::openCopy(file);
  EXPECT_EQ(copy->getInt("Level"), 6);
  copy->setInt("Level", 7);
  EXPECT_EQ(copy->getInt("Level"), 7);
  EXPECT_TRUE(copy->path().empty());
  copy.reset();
  EXPECT_EQ(readAll(file), before);
  EXPECT_FALSE(KeyValueStore::openCopy(dir.path / "none.sqlite")->hasKey("Level"));
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  EXPECT_FALSE(fs::exists(dir.path / "none.sqlite"));
}

TEST(UserFolderLock, OneHolderAtATimeAcrossProcessesAndTheSecondLearnsWho) {
  TempDir dir;
  {
    UserFolderLock first(dir.path);
    ASSERT_TRUE(first.held()) << first.problem();
    // Another process is refused, told which process holds the folder.
    EXPECT_EQ(inChild([&] {
                UserFolderLock second(dir.path);
                std::string report = expectEq("held", second.held(), false);
                report += expectEq("taken by another", second.takenByAnother(), true);
                report += expectEq("problem", second.problem(),
                                   "'" + (dir.path / UserFolderLock::kFileName).string() + "' is held by process " +
                                       std::to_string(getppid()));
                return report;
              }),
              "");
    // So is a second lock within this process.
    UserFolderLock again(dir.path);
    EXPECT_TRUE(again.takenByAnother());
  }
  // Given up with its holder.
  UserFolderLock next(dir.path);
  EXPECT_TRUE(next.held()) << next.problem();
  UserFolderLock nowhere(dir.path / "missing");
  EXPECT_FALSE(nowhere.held());
  EXPECT_FALSE(nowhere.takenByAnother());
  EXPECT_NE(nowhere.problem().find("No such file or directory"), std::string::npos) << nowhere.problem();
}

}  // namespace
