#pragma once
// The routine scheduler: runs each started routine's steps when its wait is over. Routines belong to
// an owner (a component) and stop with it: when its life token expires, or when it stops them all
// (its object deactivated).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/core/log.h"
#include "engine/routine/enumerator.h"

namespace engine {

class Engine;

// Who a routine belongs to: `key` identifies the owner for stopAll, `life` ends the routine when it
// expires, and failures are logged against `context` while the owner lives.
struct RoutineOwner {
  const void* key = nullptr;
  std::weak_ptr<LifeToken> life;
  const LogContext* context = nullptr;
};

class RoutineRunner {
 public:
  explicit RoutineRunner(Engine& engine);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine's first step now and keeps it while it waits. A step that throws ends the
  // routine with an error in the log.
  RoutineHandle start(const RoutineOwner& owner, std::shared_ptr<Enumerator> routine);
  // Safe at any time, also from inside the routine being stopped. The routine's coroutine frames
  // are dropped at once, while their component still exists.
  void stop(RoutineHandle handle);
  void stopAll(const void* ownerKey);
  bool isRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  // Frame steps: waits for the next frame, game time, real time and conditions; then the end of frame.
  void resumeFrameWaits();
  void resumeEndOfFrame();

 private:
  struct Running;
  void advance(Running& routine);
  // Marks the routine over and drops its enumerators.
  void finish(Running& routine);
  const LogContext* ownerContext(const Running& routine) const;
  void suspend(Running& routine, const WaitInstruction* wait);
  bool ready(Running& routine);
  void compact();

  Engine& engine_;
  std::vector<std::unique_ptr<Running>> running_;
  std::uint64_t nextId_ = 1;
  std::uint64_t phase_ = 0;
};

}  // namespace engine
