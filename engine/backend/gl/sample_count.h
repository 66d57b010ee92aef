#pragma once
// SampleCount: how many samples per pixel the scene is drawn with. Chosen once for the device (none
// on a software rasteriser, which pays for every sample on the CPU; else 4), or forced; then, when
// chosen, stepped down (8, 4, 2, none) while frames run over their time budget, and never up
// again. Knows nothing of GL: the renderer feeds it the GPU's name and the time between frames.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/frame_clock.h"

namespace engine::gl {

// Asks the renderer to choose the sample count for the device.
constexpr int kChooseSamples = -1;

// Whether a GL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasterizer(std::string_view rendererName);

class SampleCount {
 public:
  static constexpr int kChosenSamples = 4;
  // Frames looked at before a step down, and the share of them over budget that asks for one.
  static constexpr std::size_t kWindowFrames = 60;
  static constexpr std::size_t kOverBudgetFrames = 45;
  // A frame this much over the budget counts as over it; vsync jitter and a rare slow frame do not.
  static constexpr double kTolerance = 1.25;

  // requested: kChooseSamples, or a count to force (0 or 1: none); maxSamples: what the GPU allows.
  SampleCount(int requested, int maxSamples, std::string_view rendererName);

  int samples() const { return samples_; }
  // Why the count is what it is, for the log.
  const std::string& reason() const { return reason_; }
  // Whether over-budget frames step the count down: only a chosen count is, and not while held.
  bool adapts() const { return adapts_ && samples_ > 0; }
  // Keeps the count as it is from now on (screenshots: the same frame on every run).
  void hold() { adapts_ = false; }
  // No multisampling from now on, for that reason (the GPU could not make a target of the count).
  void giveUp(std::string reason);
  // The time one frame may take; one step of the frame clock unless set.
  void setBudget(double seconds) { budget_ = seconds; }

  // One more frame took `seconds` from the start of the previous one. True when the count stepped
  // down because of it (reason() says why).
  bool frameTook(double seconds);

 private:
  int samples_ = 0;
  bool adapts_ = false;
  double budget_ = FrameClock::kStep;
  std::string reason_;
  std::vector<double> recent_;
};

}  // namespace engine::gl
