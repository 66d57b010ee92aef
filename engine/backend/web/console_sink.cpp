#include "engine/backend/web/console_sink.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/backend/web/js_imports.h"

// For the page's JavaScript: a line through the engine's log (0 information, 1 warning, 2 error).
extern "C" EMSCRIPTEN_KEEPALIVE void picstack_web_log(int level, const char* message) {
  const engine::LogLevel levels[] = {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error};
  engine::log::write(levels[level < 0 ? 0 : level > 2 ? 2 : level], message ? message : "");
}

namespace engine {

void ConsoleSink::write(const LogEntry& entry) {
  const std::string line = log::format(entry);
  picstack_page_console(entry.level == LogLevel::Error ? 2 : entry.level == LogLevel::Warning ? 1 : 0, line.c_str());
}

}  // namespace engine
