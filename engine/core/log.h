#pragma once
// The engine's log: three levels, an optional context object, one swappable sink.
//
// The log is process-wide on purpose: data classes far from any engine context (a colour helper,
// a file reader) report through it too. Tests swap the sink with a CaptureSink for their scope.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Anything a log entry can name as its context (scene objects are). The log keeps only the name, so it
// needs nothing of the scene.
class LogContext {
 public:
  virtual std::string logName() const = 0;

 protected:
  ~LogContext() = default;
};

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
  std::string source;   // "file:line" of the check that failed (PICSTACK_FAIL_IF), else empty
};

// Where log entries go. The default sink writes one line per entry to stderr.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogEntry& entry) = 0;
};

class StderrSink final : public LogSink {
 public:
  void write(const LogEntry& entry) override;
};

namespace log {

class FaultTally;

void info(std::string_view message, const LogContext* context = nullptr);
void warning(std::string_view message, const LogContext* context = nullptr);
void error(std::string_view message, const LogContext* context = nullptr);
void write(LogLevel level, std::string_view message, const LogContext* context = nullptr);
// An error with the place in the source that reported it (the fail checks of check.h use it).
void errorAt(const char* file, int line, std::string_view message, const LogContext* context = nullptr);

// "file:line", as errorAt names the place.
std::string sourceOf(const char* file, int line);
// errorAt for a check of the _ONCE kind: the tally takes the message as the name of its fault.
void errorOnceAt(FaultTally& tally, const char* file, int line, std::string_view message,
                 const LogContext* context = nullptr);

// Replaces the sink; returns the previous one. A null sink restores the stderr sink.
LogSink* setSink(LogSink* sink);
LogSink& sink();

// The one line format every sink that prints uses: "[warning] message (context) at file:line".
std::string format(const LogEntry& entry);

// One kind of fault that can happen again and again (every frame, every event, every value of an
// input): the first time it is written in full, every later time only counted, and the count is
// written once, by writeTallies. A new sink (a test's capture) sees the first one written again.
class FaultTally {
 public:
  // `kind` names the fault in the count's line; `source` is the "file:line" that reports it, if any.
  explicit FaultTally(std::string kind, std::string source = {});
  ~FaultTally();
  FaultTally(const FaultTally&) = delete;
  FaultTally& operator=(const FaultTally&) = delete;

  // Counts one more; true when this one is to be written, the first since the sink last changed.
  bool count();
  long long total() const { return total_; }
  // Counted since the last one written, not yet told by writeTallies.
  long long unwritten() const { return unwritten_; }
  const std::string& kind() const { return kind_; }
  // Names the fault, when it has no name yet (the _ONCE checks name it by their first message).
  void nameIfUnnamed(std::string_view kind);
  // Writes, at `level`, how often the fault happened since it was last written, when it did; then
  // counts afresh.
  void writeCount(LogLevel level = LogLevel::Error);

 private:
  std::string kind_;
  std::string source_;
  long long total_ = 0;
  long long unwritten_ = 0;
  unsigned long long writtenIn_ = 0;  // the sink generation the last written one went to
};

// Writes the count of every tally of the process that has unwritten faults: at the end of a run.
void writeTallies();

}  // namespace log

// Records every entry while it lives, and restores the previous sink when it goes.
// Optionally echoes to stderr so a failing test still shows what was logged.
class CaptureSink final : public LogSink {
 public:
  explicit CaptureSink(bool echo = false);
  ~CaptureSink() override;
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;

  void write(const LogEntry& entry) override;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // The messages of one level, in order.
  std::vector<std::string> messages(LogLevel level) const;
  std::vector<std::string> errors() const { return messages(LogLevel::Error); }
  std::vector<std::string> warnings() const { return messages(LogLevel::Warning); }
  std::vector<std::string> infos() const { return messages(LogLevel::Info); }
  // True when some entry of that level contains the text.
  bool contains(LogLevel level, std::string_view text) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  LogSink* previous_;
  bool echo_;
};

}  // namespace engine
