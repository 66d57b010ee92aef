#include "engine/store/durable_database.h"

#include <cctype>
#include <chrono>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Exclusive: the connection takes the file for itself, which lets it read a write-ahead file without
// the shared-memory index beside it (a full disk cannot hold one).
// Immutable: read-only, and the file is taken as it is, with no lock, no shared-memory index and no
// write-ahead log: how a write-ahead file is read in a folder that cannot hold the files beside it.
enum class Access { ReadWrite, ReadWriteExclusive, ReadOnly, Immutable };

struct Attempt {
  sqlite3* db = nullptr;
  std::string why;          // what went wrong, when the file cannot be used as it is
  bool damaged = false;     // not a database, corrupt, or not ours (rather than locked or unreadable)
  bool unwritable = false;  // healthy and ours, but a write fails: db stays open to be copied
  bool ioError = false;     // the system failed a read or write (rather than the file being locked)
  bool readOnlyPlace = false;  // the file or its folder may not be written (rather than being in use)
};

bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The first text column of every row the statement gives, or why it failed.
bool rowsOf(sqlite3* db, const char* sql, std::vector<std::string>& rows, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rows.emplace_back(text ? text : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// Creates the tables if the file has none and proves they are ours.
bool prepareTables(sqlite3* db, const DatabaseSpec& spec, std::string& why, bool& damaged) {
  for (const std::string& sql : spec.setup)
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db);
      damaged = isDamage(sqlite3_extended_errcode(db));
      return false;
    }
  for (const std::string& sql : spec.probes) {
    sqlite3_stmt* probe = nullptr;
    const bool fits = sqlite3_prepare_v2(db, sql.c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!fits) {
      why = std::string("its tables are not ours (") + sqlite3_errmsg(db) + ")";
      damaged = true;
      return false;
    }
  }
  return true;
}

// Writes the file once, for real (a commit that rewrites its header with the value it already
// holds), so that a read-only file or a full disk shows now rather than at the player's first win.
bool writeWorks(sqlite3* db, std::string& why) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    return false;
  }
  std::vector<std::string> version;
  int rc = SQLITE_OK;
  if (!rowsOf(db, "PRAGMA user_version", version, rc) || version.empty()) {
    why = sqlite3_errmsg(db);
    return false;
  }
  const std::string write = "BEGIN IMMEDIATE; PRAGMA user_version = " + version.front() + "; COMMIT";
  if (sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

// The file as a URI that opens it immutable: "file:/a%20b/store.sqlite?immutable=1".
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri + "?immutable=1";
}

// Opens the file and proves it is a healthy database of ours; with ReadWrite, also that it can be written.
Attempt openChecked(const std::string& path, const DatabaseSpec& spec, Access access) {
  Attempt result;
  sqlite3* db = nullptr;
  const auto fail = [&](bool damaged, std::string why) {
    result.why = std::move(why);
    result.damaged = damaged;
    const int primary = db ? sqlite3_extended_errcode(db) & 0xFF : SQLITE_NOMEM;
    result.ioError = primary == SQLITE_IOERR;
    result.readOnlyPlace = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
    result.db = nullptr;
    sqlite3_close(db);
    return result;
  };
  const bool readOnly = access == Access::ReadOnly || access == Access::Immutable;
  const int flags = access == Access::Immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                    : readOnly                  ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const std::string name = access == Access::Immutable ? immutableUri(path) : path;
  if (const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr); rc != SQLITE_OK)
    return fail(isDamage(rc), db ? sqlite3_errmsg(db) : "out of memory");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  if (access == Access::ReadWriteExclusive) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);

  // The full check: the quick one passes a file cut short by a byte, whose index then disagrees
  // with its table. The files are a few pages, so it costs nothing.
  std::vector<std::string> report;
  int rc = SQLITE_OK;
  if (!rowsOf(db, "PRAGMA integrity_check", report, rc)) return fail(isDamage(rc), sqlite3_errmsg(db));
  if (report.size() != 1 || report.front() != "ok") {
    // The report spans rows and lines; the log keeps one line per entry.
    std::string text = joined(report);
    for (char& c : text)
      if (c == '\n') c = ' ';
    return fail(true, "integrity check: " + text);
  }

  // A database with tables but not ours belongs to some other program: it gets no table of ours.
  std::vector<std::string> tables;
  if (!rowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
              tables, rc))
    return fail(isDamage(rc), sqlite3_errmsg(db));
  bool ours = tables.empty();
  for (const std::string& table : tables) ours = ours || table == spec.table;
  if (!ours)
    return fail(true, "it is not ours: it holds the tables " + joined(tables) + " but no " + spec.table);

  result.db = db;
  if (readOnly) return result;
  // A healthy file of ours that cannot take a table or a write is still read: the run goes on from a
  // copy of it.
  const auto unwritable = [&](std::string why) {
    result.why = std::move(why);
    result.unwritable = true;
    return result;
  };
  if (sqlite3_db_readonly(db, "main") == 1) return unwritable("the file is read-only");
  // Every write is its own transaction; FULL makes each commit reach the disk before it returns.
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(isDamage(sqlite3_extended_errcode(db)), sqlite3_errmsg(db));
  // Without the log (a file system that cannot share memory between connections) every commit
  // goes through the rollback journal, as safely but more slowly.
  if (spec.writeAhead) {
    std::vector<std::string> mode;
    rowsOf(db, "PRAGMA journal_mode=WAL", mode, rc);
  }
  std::string why;
  bool damaged = false;
  if (!prepareTables(db, spec, why, damaged)) {
    if (damaged) return fail(true, why);
    return unwritable(why);
  }
  if (!writeWorks(db, why)) return unwritable(why);
  return result;
}

fs::path asidePath(const fs::path& path) {
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  fs::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  return aside;
}

OpenedDatabase inMemory(const DatabaseSpec& spec) {
  Attempt memory = openChecked(":memory:", spec, Access::ReadWrite);
  if (!memory.db) log::error(spec.what + " cannot be created even in memory (" + memory.why + ")");
  return {memory.db, {}};
}

}  // namespace

sqlite3* copyIntoMemory(sqlite3* db, const DatabaseSpec& spec) {
  sqlite3* memory = nullptr;
  std::string why;
  if (sqlite3_open(":memory:", &memory) == SQLITE_OK) {
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db, "main")) {
      sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
    }
    bool damaged = false;
    if (rc == SQLITE_OK && prepareTables(memory, spec, why, damaged)) return memory;
    if (why.empty()) why = sqlite3_errmsg(memory);
  } else {
    why = "out of memory";
  }
  sqlite3_close(memory);
  log::error(spec.what + " cannot be copied into memory (" + why + ")");
  return nullptr;
}

bool writeBack(sqlite3* memory, sqlite3* file) {
  sqlite3_backup* backup = sqlite3_backup_init(file, "main", memory, "main");
  if (!backup) return false;
  sqlite3_backup_step(backup, -1);
  return sqlite3_backup_finish(backup) == SQLITE_OK;
}

bool moveIntoMemory(sqlite3*& db, sqlite3*& file, const DatabaseSpec& spec) {
  sqlite3* memory = copyIntoMemory(db, spec);
  if (!memory) return false;
  file = db;
  db = memory;
  return true;
}

bool moveBackToFile(sqlite3*& db, sqlite3*& file) {
  if (!file || !writeBack(db, file)) return false;
  sqlite3_close(db);
  db = file;
  file = nullptr;
  return true;
}

bool sequenceExhausted(sqlite3* db, int failure, const std::string& table) {
  if ((failure & 0xFF) != SQLITE_FULL) return false;
  sqlite3_stmt* stmt = nullptr;
  bool exhausted = false;
  if (sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    exhausted = sqlite3_step(stmt) == SQLITE_ROW &&
                sqlite3_column_int64(stmt, 0) == std::numeric_limits<sqlite3_int64>::max();
  }
  sqlite3_finalize(stmt);
  return exhausted;
}

OpenedDatabase openDurableDatabase(const fs::path& path, const DatabaseSpec& spec) {
  if (path.empty()) return inMemory(spec);
  const std::string name = "'" + path.string() + "'";
  Attempt first = openChecked(path.string(), spec, Access::ReadWrite);
  // A write-ahead file is read through a shared-memory index that a full disk may have no room for;
  // alone on the file (the game holds its user folder), a connection reads it without one.
  if (!first.db && first.ioError && spec.writeAhead) {
    Attempt alone = openChecked(path.string(), spec, Access::ReadWriteExclusive);
    if (alone.db) first = alone;
  }
  if (first.db && !first.unwritable) return {first.db, path};
  if (!first.db && !first.damaged && first.readOnlyPlace) {
    // A folder that cannot be written (a read-only disk) cannot take the files a write-ahead file is
    // opened with: the file is read as it is, first through the index beside it if there is one.
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
      Attempt read = openChecked(path.string(), spec, access);
      if (!read.db) continue;
      read.unwritable = true;
      read.why = first.why;
      first = read;
      break;
    }
  }
  if (first.unwritable) {
    // The file is good, only this run cannot add to it: go on from what it holds. A file that
    // refused a write (rather than one that may not be written) takes the run once it can.
    sqlite3* copy = copyIntoMemory(first.db, spec);
    const bool mayTakeItLater = copy && sqlite3_db_readonly(first.db, "main") == 0;
    if (!mayTakeItLater) sqlite3_close(first.db);
    log::error(spec.what + " " + name + " cannot be written (" + first.why + "); it was read, and " + spec.lossNote +
               (mayTakeItLater ? " until it can be written, then saved in it" : " for this run only: nothing of this run is saved"));
    OpenedDatabase opened = copy ? OpenedDatabase{copy, {}} : inMemory(spec);
    opened.fellBack = true;
    opened.file = mayTakeItLater ? first.db : nullptr;
    return opened;
  }
  if (!first.damaged) {
    // Locked by another program or unreadable: the file may be perfectly good, so leave it.
    log::error(spec.what + " " + name + " cannot be opened (" + first.why + "); it is left as it is and " +
               spec.lossNote + " for this run only");
    OpenedDatabase opened = inMemory(spec);
    opened.fellBack = true;
    return opened;
  }

  // Keep the damaged file for whoever wants to look at it, and start afresh beside it.
  const fs::path aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error(spec.what + " " + name + " is damaged (" + first.why + ") and cannot be moved aside to '" +
               aside.string() + "' (" + ec.message() + "); " + spec.lossNote + " for this run only");
    OpenedDatabase opened = inMemory(spec);
    opened.fellBack = true;
    return opened;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = path;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  log::error(spec.what + " " + name + " was damaged (" + first.why + "); it was moved aside to '" + aside.string() +
             "' and a fresh one was started");
  const Attempt fresh = openChecked(path.string(), spec, Access::ReadWrite);
  if (fresh.db && !fresh.unwritable) return {fresh.db, path};
  if (fresh.db) sqlite3_close(fresh.db);
  log::error("a fresh file cannot be created at " + name + " (" + fresh.why + "); " + spec.lossNote + " for this run only");
  OpenedDatabase opened = inMemory(spec);
  opened.fellBack = true;
  return opened;
}

OpenedDatabase copyDurableDatabase(const fs::path& path, const DatabaseSpec& spec) {
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return inMemory(spec);
  const Attempt source = openChecked(path.string(), spec, Access::ReadOnly);
  if (!source.db) {
    log::error(spec.what + " '" + path.string() + "' cannot be read (" + source.why + "); this run starts afresh and " +
               spec.lossNote + " for this run only");
    return inMemory(spec);
  }
  sqlite3* copy = copyIntoMemory(source.db, spec);
  sqlite3_close(source.db);
  if (copy) return {copy, {}};
  return inMemory(spec);
}

}  // namespace engine
