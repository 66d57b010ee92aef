/*
 * Builds a LogEntry from each log call, copying the context object's name, and hands it to the
 * sink installed at that moment. The level helpers go through write, while errorAt builds its own
 * entry because it also fills in the source. CaptureSink installs itself when constructed and puts
 * back the sink it replaced when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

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

// Built on first use, so a log call made during static initialization of another file still finds
// a sink.
StderrSink& stderrSink() {
  static StderrSink instance;
  return instance;
}

// Null selects the stderr sink. The pointer does not own its sink, which must be replaced before
// it is destroyed.
LogSink* currentSink = nullptr;

}  // namespace

LogSink& sink() { return currentSink ? *currentSink : stderrSink(); }

LogSink* setSink(LogSink* newSink) {
  LogSink* previous = currentSink;
  currentSink = newSink;
  return previous;
}

// Empty parts take their punctuation with them: a warning "low" with context "Cup" and no source
// gives "[warning] low (Cup)".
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

void errorAt(const char* file, int line, std::string_view message, const LogContext* context) {
  LogEntry entry{LogLevel::Error, std::string(message), context ? context->logName() : std::string(),
                 std::string(file) + ":" + std::to_string(line)};
  sink().write(entry);
}

}  // namespace log

CaptureSink::CaptureSink(bool echo) : previous_(log::setSink(this)), echo_(echo) {}

CaptureSink::~CaptureSink() { log::setSink(previous_); }

void CaptureSink::write(const LogEntry& entry) {
  entries_.push_back(entry);
  // Prints directly rather than through previous_, so an enclosing CaptureSink does not record
  // entries caught by this one.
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
