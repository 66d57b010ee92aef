#pragma once
// Fail-and-return checks for what the scene must set up (a template, a reference, a sprite) and
// other misuse that the game survives: when the condition holds, an error is logged through fmt with
// the file and line of the check, and the calling function returns (with `value` for the _V form).
// Messages say what to do instead ("...; set it in the scene").
//
//   PICSTACK_FAIL_IF(!_pieceTemplate, &sceneObject(), "DragLevelManager has no _pieceTemplate; set it in the scene");
//   PICSTACK_FAIL_IF_V(!board, false, &sceneObject(), "{} has no board; set it in the scene", name);
//
// PICSTACK_REPORT_IF logs the same way and lets the caller go on, for checks whose function still has
// something safe to do.
//
// The _ONCE forms are for faults that can repeat every frame (a piece gone from a drag that trails it,
// no camera for a finger's move): the first failure of the check is logged, later ones are only
// counted (log::FaultTally), and the count is logged at the end of the run.

#include <fmt/format.h>

#include "engine/core/log.h"

#define PICSTACK_REPORT_IF(condition, context, ...)                                       \
  ((condition) ? (::engine::log::errorAt(__FILE__, __LINE__, ::fmt::format(__VA_ARGS__), \
                                         (context)),                                      \
                  true)                                                                   \
               : false)

#define PICSTACK_REPORT_IF_ONCE(condition, context, ...)                                              \
  ((condition) ? ([&] {                                                                                \
    static ::engine::log::FaultTally picstackTally_{{}, ::engine::log::sourceOf(__FILE__, __LINE__)};    \
    if (picstackTally_.count())                                                                        \
      ::engine::log::errorOnceAt(picstackTally_, __FILE__, __LINE__, ::fmt::format(__VA_ARGS__), (context)); \
  }(),                                                                                                 \
                  true)                                                                                \
               : false)

#define PICSTACK_FAIL_IF_ONCE(condition, context, ...)                   \
  do {                                                                   \
    if (PICSTACK_REPORT_IF_ONCE(condition, context, __VA_ARGS__)) return; \
  } while (false)

#define PICSTACK_FAIL_IF_ONCE_V(condition, value, context, ...)                \
  do {                                                                         \
    if (PICSTACK_REPORT_IF_ONCE(condition, context, __VA_ARGS__)) return value; \
  } while (false)

#define PICSTACK_FAIL_IF(condition, context, ...)                \
  do {                                                           \
    if (PICSTACK_REPORT_IF(condition, context, __VA_ARGS__)) return; \
  } while (false)

#define PICSTACK_FAIL_IF_V(condition, value, context, ...)             \
  do {                                                                 \
    if (PICSTACK_REPORT_IF(condition, context, __VA_ARGS__)) return value; \
  } while (false)
