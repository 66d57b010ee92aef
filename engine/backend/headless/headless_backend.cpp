#include "engine/backend/headless/headless_backend.h"

#include <algorithm>

namespace engine {

FrameInput HeadlessBackend::beginFrame() {
  ++frames_;
  const double step = stall_ > 0.0 ? stall_ : static_cast<double>(kStep);
  stall_ = 0.0;
  realtime_ += step;
  delta_ = static_cast<float>(std::min(step, static_cast<double>(kMaxStep)));
  FrameInput input;
  input.pointers.swap(queued_);
  if (!scripted_.empty()) {
    input.pointers.insert(input.pointers.end(), scripted_.front().begin(), scripted_.front().end());
    scripted_.pop_front();
  }
  return input;
}

void HeadlessBackend::play(const FingerScript& script) {
  const auto& frames = script.frames();
  if (scripted_.size() < frames.size()) scripted_.resize(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    scripted_[i].insert(scripted_[i].end(), frames[i].begin(), frames[i].end());
}

}  // namespace engine
