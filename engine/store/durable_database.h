#pragma once
// Opening a SQLite file that must survive crashes and damage. Both of the game's databases (the
// key-value store and the analytics log) open through here, so they treat a bad file the same way:
// a file that is not a database, is corrupt or holds tables of another layout is moved aside (never
// deleted) and a fresh one starts; a file that is merely locked or unreadable is left alone and the
// run keeps its data in memory.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

struct DatabaseSpec {
  std::string what;                   // how messages name the file: "the store", "the analytics log"
  std::vector<std::string> setup;     // statements that create the tables, run once it is healthy
  std::vector<std::string> probes;    // statements that must prepare: proof the tables are ours
  std::string lossNote;               // what an in-memory fallback means for the player
};

struct OpenedDatabase {
  sqlite3* db = nullptr;              // null only when even an in-memory database cannot be made
  std::filesystem::path path;         // the file behind it; empty when it lives in memory
};

// Opens the file (or, with an empty path, a database in memory). Commits reach the disk before they
// return (synchronous=FULL). Every fallback is logged as an error naming the paths involved.
OpenedDatabase openDurableDatabase(const std::filesystem::path& path, const DatabaseSpec& spec);

}  // namespace engine
