#pragma once
// ConsoleSink: the engine's log in the browser's console, one line per entry in the log's own
// format, at the console's level for it (log, warn, error), so a page's console and its tests tell
// an error from a note.

#include "engine/core/log.h"

namespace engine {

class ConsoleSink final : public LogSink {
 public:
  void write(const LogEntry& entry) override;
};

}  // namespace engine
