#include "engine/core/guard.h"

#include <fmt/format.h>

namespace engine::detail {

void reportThrow(std::string_view where, std::string_view what, const LogContext* context) {
  // Logging must not throw out of a guard: a failed format would end the program it protects.
  try {
    if (context) log::error(fmt::format("{} of '{}' threw: {}", where, context->logName(), what), context);
    else log::error(fmt::format("{} threw: {}", where, what));
  } catch (...) {
    log::error("a callback threw, and its report could not be written");
  }
}

}  // namespace engine::detail
