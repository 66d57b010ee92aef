/*
 * Settles a sample count in the constructor, then lets measured frame times lower it. Only a count
 * chosen here, not a forced one, sets adapts_, and frameTook does nothing without it. frameTook
 * keeps a sliding window of times, and each step down empties it. giveUp and a last step to zero
 * both end the adapting.
 */
#include "engine/backend/gl/sample_count.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

namespace engine::gl {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: tolower is undefined for negative char values, which
  // non-ASCII bytes can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The next count down: halved, and from two straight to none (one sample is no multisampling).
int stepDown(int samples) { return samples > 2 ? samples / 2 : 0; }

}  // namespace

bool isSoftwareRasterizer(std::string_view rendererName) {
  // Mesa's llvmpipe, softpipe and swrast, Google's SwiftShader (browsers without a GPU), Microsoft's
  // WARP ("Basic Render Driver") and Apple's software renderer.
  static constexpr std::string_view kNames[] = {"llvmpipe", "softpipe", "swrast", "swiftshader", "software",
                                                "basic render"};
  const std::string name = lowered(rendererName);
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

SampleCount::SampleCount(int requested, int maxSamples, std::string_view rendererName) {
  maxSamples = std::max(maxSamples, 0);
  if (requested != kChooseSamples) {
    // A forced count is capped, not refused: 8 on a GPU that allows 4 gives 4, while 1 or 0 gives
    // none.
    const int wanted = requested < 2 ? 0 : requested;
    samples_ = std::min(wanted, maxSamples < 2 ? 0 : maxSamples);
    if (samples_ == 0) reason_ = wanted == 0 ? "as asked" : "asked for, but this GPU cannot multisample";
    else reason_ = samples_ == wanted ? "as asked" : fmt::format("asked for {}, the most this GPU allows", wanted);
    return;
  }
  if (isSoftwareRasterizer(rendererName)) {
    reason_ = fmt::format("'{}' draws on the CPU, which would pay for every sample", rendererName);
    return;
  }
  samples_ = std::min(kChosenSamples, maxSamples < 2 ? 0 : maxSamples);
  adapts_ = true;
  reason_ = samples_ > 0 ? "chosen for this GPU; fewer if frames run over budget" : "this GPU cannot multisample";
}

void SampleCount::giveUp(std::string reason) {
  samples_ = 0;
  adapts_ = false;
  reason_ = std::move(reason);
  recent_.clear();
}

bool SampleCount::frameTook(double seconds) {
  if (!adapts()) return false;
  recent_.push_back(seconds);
  if (recent_.size() < kWindowFrames) return false;
  // With the default budget of 16.7 ms, a frame counts as over from about 20.8 ms.
  const double limit = budget_ * kTolerance;
  const auto over = static_cast<std::size_t>(std::count_if(recent_.begin(), recent_.end(), [&](double s) { return s > limit; }));
  if (over < kOverBudgetFrames) {
    // Dropping the oldest time slides the window by one frame, so from the 60th frame on each new
    // one is a fresh test.
    recent_.erase(recent_.begin());
    return false;
  }
  std::vector<double> sorted = recent_;
  // nth_element reorders its input, so it works on a copy; of 60 times it puts the one at index 30
  // in place.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const int from = samples_;
  samples_ = stepDown(samples_);
  reason_ = fmt::format("{} of the last {} frames ran over their {:.1f} ms (a median of {:.1f} ms), so {} samples "
                        "became {}",
                        over, recent_.size(), budget_ * 1000.0, median * 1000.0, from, samples_);
  // The next step waits for a full window of frames at the new count.
  recent_.clear();
  return true;
}

}  // namespace engine::gl
