#include "engine/backend/headless/headless_backend.h"

namespace engine {

FrameInput HeadlessBackend::beginFrame() {
  clock().beginFrame(0.0);  // a fixed step needs no platform time
  FrameInput input;
  input.pointers.swap(queued_);
  if (!scripted_.empty()) {
    for (const PointerEvent& event : scripted_.front()) input.pointers.push_back(PointerReport::of(event));
    scripted_.pop_front();
  }
  return input;
}

bool HeadlessBackend::openPicturePicker() {
  ++pickerRequests_;
  if (!picker_) return false;
  // A picker answers after the frame that opened it, as a page's does.
  if (std::optional<GivenFile> picked = picker_()) givenFiles_.push_back(std::move(*picked));
  return true;
}

void HeadlessBackend::play(const FingerScript& script) {
  const auto& frames = script.frames();
  // Grows but never shrinks, so a short script leaves the tail of a longer one in place.
  if (scripted_.size() < frames.size()) scripted_.resize(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    scripted_[i].insert(scripted_[i].end(), frames[i].begin(), frames[i].end());
}

}  // namespace engine
