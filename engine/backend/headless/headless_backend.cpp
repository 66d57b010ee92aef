#include "engine/backend/headless/headless_backend.h"

namespace engine {

FrameInput HeadlessBackend::beginFrame() {
  ++frames_;
  FrameInput input;
  input.pointers.swap(queued_);
  input.quit = quit_;
  return input;
}

}  // namespace engine
