#include "engine/store/durable_database.h"

#include <chrono>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Attempt {
  sqlite3* db = nullptr;
  std::string why;       // what went wrong, when db is null
  bool damaged = false;  // not a database, corrupt, or not ours (rather than locked or unreadable)
};

bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Opens the file and proves it is a healthy database of ours.
Attempt openChecked(const std::string& path, const DatabaseSpec& spec) {
  Attempt result;
  sqlite3* db = nullptr;
  const auto fail = [&](bool damaged, std::string why) {
    result.why = std::move(why);
    result.damaged = damaged;
    sqlite3_close(db);
    return result;
  };
  if (const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      rc != SQLITE_OK)
    return fail(isDamage(rc), db ? sqlite3_errmsg(db) : "out of memory");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc != SQLITE_ROW) {
    std::string why = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    return fail(isDamage(rc), std::move(why));
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  std::string report = verdict ? verdict : "";
  sqlite3_finalize(check);
  if (report != "ok") {
    // The report spans lines; the log keeps one line per entry.
    for (char& c : report)
      if (c == '\n') c = ' ';
    return fail(true, "integrity check: " + report);
  }

  // Every write is its own transaction; FULL makes each commit reach the disk before it returns.
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(isDamage(sqlite3_extended_errcode(db)), sqlite3_errmsg(db));
  for (const std::string& sql : spec.setup)
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(isDamage(sqlite3_extended_errcode(db)), sqlite3_errmsg(db));
  for (const std::string& sql : spec.probes) {
    sqlite3_stmt* probe = nullptr;
    const bool fits = sqlite3_prepare_v2(db, sql.c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!fits) return fail(true, std::string("its tables are not ours (") + sqlite3_errmsg(db) + ")");
  }
  result.db = db;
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
  Attempt memory = openChecked(":memory:", spec);
  if (!memory.db) log::error(spec.what + " cannot be created even in memory (" + memory.why + ")");
  return {memory.db, {}};
}

}  // namespace

OpenedDatabase openDurableDatabase(const fs::path& path, const DatabaseSpec& spec) {
  if (path.empty()) return inMemory(spec);
  const std::string name = "'" + path.string() + "'";
  const Attempt first = openChecked(path.string(), spec);
  if (first.db) return {first.db, path};
  if (!first.damaged) {
    // Locked by another program, unreadable, read-only: the file may be perfectly good, so leave it.
    log::error(spec.what + " " + name + " cannot be opened (" + first.why + "); it is left as it is and " +
               spec.lossNote);
    return inMemory(spec);
  }

  // Keep the damaged file for whoever wants to look at it, and start afresh beside it.
  const fs::path aside = asidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    log::error(spec.what + " " + name + " is damaged (" + first.why + ") and cannot be moved aside to '" +
               aside.string() + "' (" + ec.message() + "); " + spec.lossNote);
    return inMemory(spec);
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
  const Attempt fresh = openChecked(path.string(), spec);
  if (fresh.db) return {fresh.db, path};
  log::error("a fresh file cannot be created at " + name + " (" + fresh.why + "); " + spec.lossNote);
  return inMemory(spec);
}

}  // namespace engine
