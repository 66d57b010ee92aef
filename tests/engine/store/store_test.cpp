// The SQLite store's own ways (the contract both stores keep is in store_contract_test.cpp): durable
// when a set returns whatever kills the process, a damaged or foreign file moved aside, a locked,
// read-only or full one read and the run kept in memory, and one game at a time on a folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
  // The name comes from the running test and the process id, so it has to be built inside a test
  // body. Two of these in one test share one path, and the second would wipe the first, so their
  // lifetimes must not overlap.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / ("picstack-store-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string readAll(const fs::path& path) {
  // Binary mode keeps the bytes exact for comparison. A missing file reads as an empty string, the
  // same as an empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeAll(const fs::path& path, const std::string& bytes) {
  // Truncates first, so nothing of an older, longer file remains. The stream closes on return, and
  // the bytes are then there for the store to open.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Files in the folder other than the store itself (what was moved aside).
std::vector<fs::path> asideFiles(const fs::path& dir, const fs::path& store) {
  // The marker in the name is what counts, so SQLite's own side files, such as a journal, are not
  // taken for a store that was moved aside.
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path() != store && entry.path().filename().string().find(".corrupt-") != std::string::npos)
      out.push_back(entry.path());
  return out;
}

TEST(KeyValueStore, SetIsDurableWhenItReturnsEvenIfTheProcessIsKilledRightAfter) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  // The temporary store closes at the end of this statement, so no SQLite connection is open in
  // the parent when it forks.
  KeyValueStore::openFile(file)->setInt("Before", 1);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own connection: nothing of the parent's SQLite state crosses the fork.
    auto store = KeyValueStore::openFile(file);
    // Key3, for example, gets 30. Different values per key would show a row that was lost or mixed
    // up with another.
    for (int i = 0; i < 20; ++i) store->setInt("Key" + std::to_string(i), i * 10);
    store->setInt("Level", 42);
    // SIGKILL can't be caught: no destructor runs and no buffer is flushed, so just what the sets
    // themselves wrote is left to be found.
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the child got as far as its own kill; a normal exit would mean that the case had
  // tested something else.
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
  // A local static is built on the first call, and the reference handed out stays valid for the
  // rest of the run. The folder is already gone by then, since the bytes are held in memory.
  static const std::string bytes = [] {
    TempDir dir;
    const fs::path file = dir.path / "healthy.sqlite";
    {
      auto store = KeyValueStore::openFile(file);
      for (int i = 0; i < 400; ++i) store->setInt("SomeLongerKeyName_" + std::to_string(i), i);
    }
    // Read after the block above has closed the store, so the file is complete.
    return readAll(file);
  }();
  return bytes;
}

// One way to damage a store file. The healthy bytes are passed by value, so a case may change its
// copy without spoiling the shared original.
struct DamageCase {
  const char* name;
  std::string (*damage)(std::string healthy);
};

// The cases run from files that are plainly no database to ones whose first bytes still look
// right. Replacing the header keeps the length, as the eight letters written take the place of
// eight bytes.
const DamageCase kDamages[] = {
    {"text file", [](std::string) { return std::string("this is not a database, it is a note\n"); }},
    {"random bytes",
     [](std::string) {
       std::string s(8192, '\0');
       // Worked out from the index rather than drawn at random, so a failure repeats: byte 0 is
       // 0x00 and byte 1 is 0xBB in every run.
       for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
       return s;
     }},
    {"truncated", [](std::string h) { return h.substr(0, h.size() / 3); }},
    {"pages overwritten",
     [](std::string h) {
       // Overwrites bytes 4096 to 12287 and leaves the header in front intact, so the damage shows
       // only when the content is checked. The pattern starts at 0xA5 and goes on with 0xA4.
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
    // The closing quote makes the match end at the store's own name; a longer name that merely
    // begins with it would not do.
    EXPECT_NE(log.errors()[0].find(file.string() + "'"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(aside[0].string()), std::string::npos) << log.errors()[0];

    EXPECT_EQ(store->path(), file);
    // The new store starts empty: nothing is salvaged from the damaged file, not even where some
    // of its pages were still whole.
    EXPECT_FALSE(store->hasKey("SomeLongerKeyName_1"));
    store->setInt("Level", 5);
    EXPECT_EQ(store->getInt("Level"), 5);
    // Closes the store and forgets the error about the damage, so that the check after reopening
    // speaks for the reopening alone.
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
  // Opening a connection takes no lock yet; this statement takes it and keeps other connections
  // from reading or writing until the rollback. The store must tell a busy file from a damaged
  // one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  CaptureSink log;
  auto store = KeyValueStore::openFile(file);
  EXPECT_TRUE(asideFiles(dir.path, file).empty());
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "kept in memory"));
  // The game goes on in memory.
  store->setInt("Level", 10);
  EXPECT_EQ(store->getInt("Level"), 10);

  // With the lock released the file can be read again. It still holds 9, because the 10 went to
  // memory and is not written back later.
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
    // Each side closes the pipe end it does not use. The parent sees the end of the report only
    // when no write end is left open.
    close(pipeFds[0]);
    std::string report;
    if (asNobody) {
      const passwd* nobody = getpwnam("nobody");
      // The group has to change first: once the user id is dropped, the process may no longer
      // change its group.
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) report = "cannot become nobody";
    }
    if (report.empty()) report = check();
    // An empty report is the good case: nothing is written, and the parent reads the end of the
    // pipe straight away.
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], report.data(), report.size());
    // Leaves without running destructors. The child holds copies of the parent's objects, and its
    // copy of TempDir would otherwise delete the folder the parent is still using.
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[512];
  // Reads until the pipe ends and waits for the child only afterwards. The other way round, a
  // report too long for the pipe's buffer would leave both processes waiting for each other.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal may have sent nothing, and an empty report would pass for success.
  if (!WIFEXITED(status)) return "the child died: " + report;
  return report;
}

// "" when `actual` is what was expected, else both, for the child's report.
template <class T>
std::string expectEq(const char* what, const T& actual, const T& expected) {
  // Both values share the one type T, so callers have to match types exactly and write
  // std::size_t{1} rather than 1 beside a size.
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
  // The caller must have stored Level = 7. Reading it here shows that the store in memory took
  // over the file's values instead of starting empty.
  std::string report = expectEq("Level read from the file", store->getInt("Level"), 7);
  report += expectEq("store in memory", store->path().empty(), true);
  const std::vector<std::string> errors = log.errors();
  report += expectEq("errors at start", errors.size(), std::size_t{1});
  // The message has to name the file, say what went wrong and say what it means for the player's
  // progress.
  if (!errors.empty() && (errors[0].find(file.string()) == std::string::npos ||
                          errors[0].find("cannot be written") == std::string::npos ||
                          errors[0].find("nothing of this run is saved") == std::string::npos))
    report += "the error does not name the file and say that nothing is saved: " + errors[0] + "\n";
  store->setInt("Level", 8);
  store->setInt("Level", 9);
  report += expectEq("Level after two wins", store->getInt("Level"), 9);
  // Still the one error from the opening: writes that go to memory by then are not reported again.
  report += expectEq("errors after the writes", log.errors().size(), std::size_t{1});
  return report;
}

TEST(KeyValueStore, AReadOnlyStoreIsReadAndTheRunGoesOnInMemoryWithOneError) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 7);
  const std::string before = readAll(file);
  // Replaces the whole mode, so nobody keeps the right to write, the owner included.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (geteuid() == 0) {
    // Root writes read-only files anyway: the check runs as nobody, who owns the folder but may only
    // read the file.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "running as root and there is no user nobody to read the store as";
    // Handing over the folder as well leaves the file's own mode as the one obstacle; otherwise
    // nobody might fail on the folder and the case would prove something else.
    ASSERT_EQ(chown(dir.path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string report = inChild([&] { return checkUnwritableAtOpen(file); }, true);
    // Matches the text that inChild reports when the switch of user fails, so the two strings have
    // to stay the same.
    if (report == "cannot become nobody") GTEST_SKIP() << "running as root and cannot drop to the user nobody";
    EXPECT_EQ(report, "");
  } else {
    EXPECT_EQ(checkUnwritableAtOpen(file), "");
  }
  EXPECT_EQ(readAll(file), before) << "the read-only file was written";
}

// Runs `check` as the user nobody (when running as root) on a folder of theirs that they may only
// read, as a read-only disk has it: the folder and every file in it.
std::string inReadOnlyFolder(const fs::path& folder, const std::function<std::string()>& check) {
  const bool root = geteuid() == 0;
  const passwd* nobody = getpwnam("nobody");
  if (root && !nobody) return "no user nobody";
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (root && chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "cannot chown";
    fs::permissions(entry.path(), readOnly);
  }
  if (root && chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "cannot chown";
  fs::permissions(folder, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  const std::string report = inChild(check, root);
  fs::permissions(folder, fs::perms::owner_all);
  return report;
}

TEST(KeyValueStore, AStoreInAReadOnlyFolderIsReadAndTheRunGoesOnInMemoryWithOneError) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 7);
  // Also with the write-ahead log of a game that was killed still beside the file.
  struct {
    fs::path path;
  } killed{dir.path.parent_path() / (dir.path.filename().string() + "-killed")};
  fs::remove_all(killed.path);
  fs::create_directories(killed.path);
  const fs::path killedFile = killed.path / "store.sqlite";
  KeyValueStore::openFile(killedFile)->setInt("Level", 1);
  ASSERT_EQ(inChild([&] {
              auto store = KeyValueStore::openFile(killedFile);
              store->setInt("Level", 7);
              kill(getpid(), SIGKILL);
              return std::string();
            }),
            "the child died: ");
  ASSERT_TRUE(fs::exists(killed.path / "store.sqlite-wal"));
  for (const fs::path* folder : {&dir.path, &killed.path}) {
    SCOPED_TRACE(folder->string());
    const std::string before = readAll(*folder / "store.sqlite");
    const std::string report = inReadOnlyFolder(*folder, [&] { return checkUnwritableAtOpen(*folder / "store.sqlite"); });
    if (report == "cannot become nobody" || report == "no user nobody") GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
    EXPECT_TRUE(readAll(*folder / "store.sqlite") == before) << "the file in the read-only folder was written";
  }
  fs::remove_all(killed.path);
}

TEST(KeyValueStore, ADiskFullAtTheStartIsReadAndTheRunIsWrittenBackOnceItTakesWritesAgain) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setInt("Level", 7);
  // A file size limit of zero makes every write that grows a file fail, as a full disk does: the
  // write the store tries before it trusts the file cannot be made. Only the soft limit: raised
  // again, it frees the space.
  const std::string report = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    CaptureSink log;
    auto store = KeyValueStore::openFile(file);
    std::string out = expectEq("Level read from the file", store->getInt("Level"), 7);
    out += expectEq("store in memory", store->path().empty(), true);
    const std::vector<std::string> errors = log.errors();
    out += expectEq("errors at start", errors.size(), std::size_t{1});
    if (!errors.empty() && (errors[0].find(file.string()) == std::string::npos ||
                            errors[0].find("cannot be written") == std::string::npos ||
                            errors[0].find("until it can be written, then saved in it") == std::string::npos))
      out += "the error does not name the file and say what becomes of the run: " + errors[0] + "\n";
    store->setInt("Level", 8);
    out += expectEq("still in memory while the disk is full", store->path().empty(), true);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    store->setInt("Level", 9);
    out += expectEq("back on the file", store->path(), file);
    out += expectEq("errors", log.errors().size(), std::size_t{1});
    return out;
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(KeyValueStore::openFile(file)->getInt("Level"), 9) << "the run was written back";
}

TEST(KeyValueStore, AnotherProgramsDatabaseIsMovedAsideWithoutATableOfOurs) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A well-formed database with tables in it, so no integrity check would object; the missing kv
    // table is what gives it away.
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
  // Checks that opening added no table before the file was recognised as foreign.
  EXPECT_EQ(readAll(aside[0]), theirs) << "another program's file was changed";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("it is not ours: it holds the tables notes, tags but no kv"), std::string::npos)
      << log.errors()[0];
  store->setInt("Level", 1);
  // The fresh store took over the original path, so the value is saved to disk and not just kept
  // in memory.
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
  // Closed before the comparison, so that a write made on closing would show up too.
  copy.reset();
  EXPECT_EQ(readAll(file), before);
  // A missing file counts as an empty store: no error is logged, and the file is not created by
  // asking for it.
  EXPECT_FALSE(KeyValueStore::openCopy(dir.path / "none.sqlite")->hasKey("Level"));
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  EXPECT_FALSE(fs::exists(dir.path / "none.sqlite"));
}

// The value a writer sets in its round n: its number, then a body whose length and letters follow
// from n, so that a reader can tell a whole value from part of one or a mix of two.
std::string roundValue(int n) {
  // Round 0 is "0:" and 3000 times a; round 1 has 3000 + 7919 % 5000 = 5919 times b; round 2 has
  // 3838 times c. Neighbouring rounds thus differ in both length and letter.
  return std::to_string(n) + ":" + std::string(static_cast<std::size_t>(3000 + (n * 7919) % 5000), char('a' + n % 26));
}

bool isRoundValue(const std::string& value) {
  const std::size_t colon = value.find(':');
  // Without digits before a colon there is no number to read, and stoi would throw on an empty
  // string.
  if (colon == std::string::npos || colon == 0) return false;
  // Builds the whole value again from its number and compares everything, so a single byte cut off
  // or taken from another round is enough to fail.
  return value == roundValue(std::stoi(value.substr(0, colon)));
}

TEST(KeyValueStore, AKillAtAnyMomentOfATextSetLeavesTheOldValueOrTheNewOne) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  KeyValueStore::openFile(file)->setText("State", roundValue(0));
  int lastSeen = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto store = KeyValueStore::openFile(file);
      // stoi stops at the colon, so "17:rrr" gives 17. Going on from the stored number makes the
      // rounds grow across the kills, which the check against lastSeen relies on.
      const int from = std::stoi(store->getText("State").value_or("0:"));
      // Sent once the store is open and read, so that the kill falls among the sets and not into
      // the opening.
      [[maybe_unused]] const ssize_t written = write(ready[1], "go", 2);
      // Sets as fast as it can, each value a whole round, until it is killed.
      for (int n = from + 1;; ++n) {
        store->setText("State", roundValue(n));
        // Set after the text of the same round, so at a kill the integer may lag behind the text
        // but can't be ahead of it.
        if (n % 5 == 0) store->setInt("Round", n);
      }
    }
    // Without this the read below would wait forever if the child died early; now it returns 0 and
    // the assertion fails.
    close(ready[1]);
    char go[2];
    ASSERT_EQ(read(ready[0], go, sizeof go), 2);
    close(ready[0]);
    // The wait grows from 2 ms in the first round to 20.7 ms in the last, so that the kills land
    // at different points of a set.
    usleep(static_cast<useconds_t>(2000 + round * 1700));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    CaptureSink log;
    // Opening the file is also the recovery: SQLite rolls back a commit that the kill cut short.
    auto store = KeyValueStore::openFile(file);
    const std::optional<std::string> value = store->getText("State");
    ASSERT_TRUE(value.has_value());
    ASSERT_TRUE(isRoundValue(*value)) << "a value of " << value->size() << " bytes is no whole round";
    const int got = std::stoi(*value);
    EXPECT_GE(got, lastSeen) << "a value set before the kill was taken back";
    // The last integer set is one the text had already passed.
    EXPECT_LE(store->getInt("Round"), got);
    lastSeen = got;
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(asideFiles(dir.path, file).empty());
  }
  // Twelve runs have to bring the number past 12, so on average each managed more than one set
  // before its kill.
  EXPECT_GT(lastSeen, 12) << "the writer hardly ran: the kills tested little";
}

TEST(KeyValueStore, AStoreOfIntegersAloneTakesTextsAndKeepsItsIntegers) {
  TempDir dir;
  const fs::path file = dir.path / "store.sqlite";
  {
    // A store file as the game wrote it before it kept texts.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Has the integers' table but none for texts. The store must add the missing one without
    // taking the file for foreign.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
                           "INSERT INTO kv VALUES ('Level', 11), ('Tutorial', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  CaptureSink log;
  {
    auto store = KeyValueStore::openFile(file);
    EXPECT_EQ(store->getInt("Level"), 11);
    store->setText("Saved", "on level 11");
  }
  auto store = KeyValueStore::openFile(file);
  EXPECT_EQ(store->getInt("Tutorial"), 1);
  EXPECT_EQ(store->getText("Saved"), "on level 11");
  // The log has listened since before the first opening: the upgrade happens without a warning or
  // an info line.
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
  EXPECT_TRUE(asideFiles(dir.path, file).empty());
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
                // The child's parent is the process that holds the first lock, so getppid gives
                // the number the message must contain.
                report += expectEq("problem", second.problem(),
                                   "'" + (dir.path / UserFolderLock::kFileName).string() + "' is held by process " +
                                       std::to_string(getppid()));
                return report;
              }),
              "");
    // So is a second lock within this process.
    UserFolderLock again(dir.path);
    // The lock belongs to its object and not to the process: a second one is refused here just as
    // it is in another process.
    EXPECT_TRUE(again.takenByAnother());
  }
  // Given up with its holder.
  UserFolderLock next(dir.path);
  EXPECT_TRUE(next.held()) << next.problem();
  // Without the folder there is nothing to lock, which is a third outcome: neither held nor taken
  // by another. A caller has to look at both flags, and at problem for the system's reason.
  UserFolderLock nowhere(dir.path / "missing");
  EXPECT_FALSE(nowhere.held());
  EXPECT_FALSE(nowhere.takenByAnother());
  EXPECT_NE(nowhere.problem().find("No such file or directory"), std::string::npos) << nowhere.problem();
}

TEST(UserFolderLock, ALockFileThatIsALinkOrNoRegularFileIsRefusedAndNothingElseIsWritten) {
  TempDir dir;
  const fs::path lock = dir.path / UserFolderLock::kFileName;
  const fs::path elsewhere = dir.path / "someone-elses.txt";
  writeAll(elsewhere, "a file that is not the game's\n");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, lock); }, "is a symbolic link"},
      {"a dangling link", [&] { fs::create_symlink(dir.path / "nowhere" , lock); }, "is a symbolic link"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
      {"a folder", [&] { fs::create_directory(lock); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock);
    c.make();
    UserFolderLock taken(dir.path);
    EXPECT_FALSE(taken.held());
    EXPECT_FALSE(taken.takenByAnother());
    EXPECT_NE(taken.problem().find(c.said), std::string::npos) << taken.problem();
    EXPECT_EQ(readAll(elsewhere), "a file that is not the game's\n") << "the link led the write elsewhere";
    EXPECT_FALSE(fs::exists(dir.path / "nowhere")) << "the dangling link's target was created";
  }
  fs::remove_all(lock);
}

TEST(UserFolderLock, WhatTheHoldersFileSaysIsQuotedEscapedUnlessItIsAProcessId) {
  const std::string twenty(20, '7');
  const struct {
    const char* what;
    std::string holds;
    std::string said;  // after "is held by "
  } cases[] = {
      {"its process id as the game writes it", "4321\n", "process 4321"},
      {"an id ended by blanks and lines", "4321 \n \n", "process 4321"},
      {"the longest id", twenty + "\n", "process " + twenty},
      {"a number too long for an id", twenty + "7", "another process (the file holds '" + twenty + "7')"},
      {"nothing", "", "another process"},
      {"blanks alone", " \n", "another process"},
      {"an id with a sign", "-4321", "another process (the file holds '-4321')"},
      {"escapes", "\x1b[31mred\nrm -rf /\x07", "another process (the file holds '\\x1b[31mred\\nrm -rf /\\x07')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path lock = dir.path / UserFolderLock::kFileName;
    writeAll(lock, c.holds);
    // Another program holds the file's lock, having written that into it.
    const int fd = open(lock.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    UserFolderLock second(dir.path);
    EXPECT_TRUE(second.takenByAnother());
    EXPECT_EQ(second.problem(), "'" + lock.string() + "' is held by " + c.said);
    EXPECT_EQ(second.problem().find('\n'), std::string::npos);
    close(fd);
  }
}

}  // namespace
