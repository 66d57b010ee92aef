#pragma once
// Opening a SQLite file that must survive crashes and damage. Both of the game's databases (the
// key-value store and the analytics log) open through here, so they treat a bad file the same way:
// a file that is not a database, fails the full integrity check, holds tables of another layout or
// another program's tables is moved aside (never deleted) and a fresh one starts; a file that is
// merely locked or unreadable is left alone and the run keeps its data in memory; a file that opens
// but cannot be written (read-only, full disk) is copied into memory, so the run goes on from what
// it held (on a full disk, the file is kept open to take the run back once it can).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

struct DatabaseSpec {
  std::string what;                   // how messages name the file: "the store", "the analytics log"
  std::string table;                  // the table that makes a file ours; a file with others but not it is not
  std::vector<std::string> setup;     // statements that create the tables, run once it is healthy
  std::vector<std::string> probes;    // statements that must prepare: proof the tables are ours
  std::string lossNote;               // what an in-memory fallback keeps: "progress is kept in memory"
  // Write-ahead logging: a commit appends to the log beside the file instead of rewriting the file
  // through a journal, so it costs one flush of the disk rather than several.
  bool writeAhead = false;
};

struct OpenedDatabase {
  sqlite3* db = nullptr;              // null only when even an in-memory database cannot be made
  std::filesystem::path path;         // the file behind it; empty when it lives in memory
  // A file was asked for and could not be used as it is: the database lives in memory instead.
  bool fellBack = false;
  // When it fell back because the file could not take a write (a full disk), a connection to the
  // file, kept to write the run back into it once it can (writeBack); null otherwise.
  sqlite3* file = nullptr;
};

// Opens the file (or, with an empty path, a database in memory). Commits reach the disk before they
// return (synchronous=FULL), and a write is tried before the file is trusted with any. Every
// fallback is logged as an error naming the paths involved.
OpenedDatabase openDurableDatabase(const std::filesystem::path& path, const DatabaseSpec& spec);

// A copy in memory of the file as it stands, for a run that must not write it (another process owns
// it). The file is only read; one that is missing, unreadable or damaged gives a fresh database.
OpenedDatabase copyDurableDatabase(const std::filesystem::path& path, const DatabaseSpec& spec);

// A database in memory with everything `db` holds; null (with an error) when even that fails. `db`
// is left open for the caller to close.
sqlite3* copyIntoMemory(sqlite3* db, const DatabaseSpec& spec);

// Replaces everything `file` holds with what `memory` holds, in one transaction of the file: false,
// with the file as it was, when the file cannot take it (a disk still full).
bool writeBack(sqlite3* memory, sqlite3* file);

// A store that lives in its file and goes into memory when the file refuses a write, and back when
// the file takes one again. Its statements must be finalized before either move (both change `db`)
// and prepared again after it.
// Into memory: `db` becomes a copy in memory of everything it held, `file` the connection to the file,
// kept for the way back. False, with both as they were, when no copy can be made.
bool moveIntoMemory(sqlite3*& db, sqlite3*& file, const DatabaseSpec& spec);
// Back: everything `db` holds is written into `file`, which becomes `db` again; the copy in memory is
// closed. False, with both as they were, when the file cannot take it.
bool moveBackToFile(sqlite3*& db, sqlite3*& file);

// Whether an insert into the table that failed with `failure` (its extended result code) did so
// because the table's sequence of row numbers is used up (SQLite calls that "database or disk is
// full" too).
bool sequenceExhausted(sqlite3* db, int failure, const std::string& table);

}  // namespace engine
