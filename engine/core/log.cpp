/*
 * Turns log calls into entries and hands each to one process-wide sink, stderr when none is set.
 * Each call of setSink raises a generation number, which a fault tally compares with the
 * generation it last wrote in, to choose between reporting a fault and just counting it. Tallies
 * enlist themselves in a shared list that writeTallies walks to tell the counts.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void StderrSink::write(const LogEntry& entry) {
  const std::string line = log::format(entry);
  std::fprintf(stderr, "%s\n", line.c_str());
}

namespace log {
namespace {

StderrSink& stderrSink() {
  static StderrSink instance;
  return instance;
}

LogSink* currentSink = nullptr;
// Counts the sink changes, so that a tally knows whether the current sink has seen its fault.
unsigned long long sinkGeneration = 1;

// Built inside the first tally's constructor, the list outlives static tallies, whose destructors
// still erase from it.
std::vector<FaultTally*>& tallies() {
  static std::vector<FaultTally*> all;
  return all;
}

}  // namespace

LogSink& sink() { return currentSink ? *currentSink : stderrSink(); }

LogSink* setSink(LogSink* newSink) {
  LogSink* previous = currentSink;
  currentSink = newSink;
  // Raised even when an earlier sink is put back, so each tally's next fault is written in full
  // again.
  ++sinkGeneration;
  return previous;
}

FaultTally::FaultTally(std::string kind, std::string source) : kind_(std::move(kind)), source_(std::move(source)) {
  tallies().push_back(this);
}

FaultTally::~FaultTally() { std::erase(tallies(), this); }

void FaultTally::nameIfUnnamed(std::string_view kind) {
  if (kind_.empty()) kind_ = fmt::format("'{}'", kind);
}

bool FaultTally::count() {
  ++total_;
  // Generations start at 1 and writtenIn_ at 0, so a tally's first fault returns true. Three
  // faults under one sink give true, false, false and leave unwritten_ at 2 and total_ at 3.
  if (writtenIn_ == sinkGeneration) {
    ++unwritten_;
    return false;
  }
  writtenIn_ = sinkGeneration;
  unwritten_ = 0;
  return true;
}

void FaultTally::writeCount(LogLevel level) {
  if (unwritten_ == 0) return;
  const std::string text = fmt::format("{} happened {} more time{} after it was reported", kind_, unwritten_,
                                       unwritten_ == 1 ? "" : "s");
  // Only the count is cleared; writtenIn_ stays, so further faults under this sink are still
  // counted, not written in full.
  unwritten_ = 0;
  sink().write(LogEntry{level, text, {}, source_});
}

void writeTallies() {
  // Walks a copy, because a sink's write may reach a new check whose tally joins the list and
  // would invalidate the loop's iterators.
  for (FaultTally* tally : std::vector<FaultTally*>(tallies())) tally->writeCount();
}

std::string format(const LogEntry& entry) {
  std::string line = "[";
  line += toString(entry.level);
  line += "] ";
  line += entry.message;
  if (!entry.context.empty()) {
    line += " (";
    line += entry.context;
    line += ")";
  }
  if (!entry.source.empty()) {
    line += " at ";
    line += entry.source;
  }
  return line;
}

void write(LogLevel level, std::string_view message, const LogContext* context) {
  LogEntry entry{level, std::string(message), context ? context->logName() : std::string(), {}};
  sink().write(entry);
}

void info(std::string_view message, const LogContext* context) { write(LogLevel::Info, message, context); }
void warning(std::string_view message, const LogContext* context) { write(LogLevel::Warning, message, context); }
void error(std::string_view message, const LogContext* context) { write(LogLevel::Error, message, context); }

std::string sourceOf(const char* file, int line) { return std::string(file) + ":" + std::to_string(line); }

void errorAt(const char* file, int line, std::string_view message, const LogContext* context) {
  LogEntry entry{LogLevel::Error, std::string(message), context ? context->logName() : std::string(),
                 sourceOf(file, line)};
  sink().write(entry);
}

void errorOnceAt(FaultTally& tally, const char* file, int line, std::string_view message, const LogContext* context) {
  // The first message sticks as the name, even when later ones are formatted with other values.
  tally.nameIfUnnamed(message);
  errorAt(file, line, message, context);
}

}  // namespace log

CaptureSink::CaptureSink(bool echo) : previous_(log::setSink(this)), echo_(echo) {}

// Nested captures must end innermost first, since each puts back the sink it found.
CaptureSink::~CaptureSink() { log::setSink(previous_); }

void CaptureSink::write(const LogEntry& entry) {
  entries_.push_back(entry);
  // Goes straight to a stderr sink; going through the log would come back here without end.
  if (echo_) StderrSink{}.write(entry);
}

std::vector<std::string> CaptureSink::messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool CaptureSink::contains(LogLevel level, std::string_view text) const {
  for (const LogEntry& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
