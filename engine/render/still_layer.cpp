/*
 * Compares each frame with the one before and keeps the version numbers of the still scene layer
 * and the still UI. sortScene, or sortNoScene without a camera, must run before sortUi, which
 * reads the scene's results and closes the frame by setting hadFrame_. Both kinds of version come
 * from one rising counter, with 0 for none, so an old number left in a track never matches a later
 * layer.
 */
#include "engine/render/still_layer.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool sameUi(const UiDrawList& a, const UiDrawList& b) {
  if (a.quads.size() != b.quads.size() || a.commands.size() != b.commands.size()) return false;
  // The size test before it keeps memcmp from being handed the null data pointer an empty vector
  // may have.
  if (!a.quads.empty() && std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(UiQuad)) != 0) return false;
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    const UiDrawCommand& x = a.commands[i];
    const UiDrawCommand& y = b.commands[i];
    // Textures are compared by id, which is unique for the process, where an address could be used
    // again; 0 stands for no texture.
    const std::uint64_t tx = x.texture ? x.texture->id() : 0, ty = y.texture ? y.texture->id() : 0;
    if (tx != ty || x.firstQuad != y.firstQuad || x.quadCount != y.quadCount) return false;
  }
  return true;
}

}  // namespace

// A contribution without a renderer has no previous track, so it never counts as the same and
// never joins the layer. The map is built at most once a frame, on the first renderer found out of
// place.
std::size_t StillLayer::previousOf(const Renderer* renderer, std::size_t index) {
  if (!renderer) return kNone;
  // Renderers mostly draw in the same order as the frame before; a look-up only when they do not.
  if (index < previous_.size() && previous_[index].renderer == renderer) return index;
  if (!previousIndexed_) {
    previousIndex_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i)
      if (previous_[i].renderer) previousIndex_.emplace(previous_[i].renderer, i);
    previousIndexed_ = true;
  }
  const auto it = previousIndex_.find(renderer);
  return it == previousIndex_.end() ? kNone : it->second;
}

void StillLayer::sortScene(const DrawCollector& collector, RenderFrame& frame, std::vector<char>& still) {
  remade_ = false;
  ++framesSinceRemade_;
  const View view{frame.hasCamera, frame.view, frame.projection, frame.cameraForward, frame.clearColor, frame.screenSize};
  const bool sameView = hadFrame_ && view == view_;
  // The frame that brings a new view counts 0, so with kSettleFrames at 2 the third frame under
  // one view is the first that may have a layer.
  viewStable_ = sameView ? viewStable_ + 1 : 0;
  view_ = view;

  const std::vector<DrawCollector::Contribution>& contributions = collector.contributions();
  // The swap reuses last frame's storage. What is left in tracks_ is stale until the loop below
  // overwrites each entry, so last frame's values are read from previous_ alone.
  previous_.swap(tracks_);
  previousSeen_.assign(previous_.size(), 0);
  previousIndexed_ = false;
  tracks_.resize(contributions.size());
  same_.assign(contributions.size(), 0);
  // The count must match too: a renderer that vanished from the end of the list would go unnoticed
  // by the loop below.
  sceneSame_ = sameView && contributions.size() == previous_.size();
  std::size_t seen = 0;
  bool broken = false, settledOutside = false, changed = false;
  for (std::size_t i = 0; i < contributions.size(); ++i) {
    const DrawCollector::Contribution& c = contributions[i];
    Track& track = tracks_[i];
    const std::size_t before = previousOf(c.renderer, i);
    const bool same = before != kNone && collector.sameAsLastFrame(i, before);
    if (before != kNone) {
      previousSeen_[before] = 1;
      track = previous_[before];
      track.stableFrames = same ? track.stableFrames + 1 : 0;
    } else {
      track = Track{};
    }
    track.renderer = c.renderer;
    same_[i] = same ? 1 : 0;
    changed = changed || !same;
    // The position counts as well as the content: the same draws in another order are not taken as
    // the same scene.
    sceneSame_ = sceneSame_ && same && before == i;
    if (scene_ != 0 && track.layer == scene_) {
      // Members are counted as well as checked, because one that left has no contribution here to
      // fail the comparison.
      if (same) ++seen;
      else broken = true;
    } else if (c.renderer && c.opaque && track.stableFrames >= kPromoteFrames) {
      settledOutside = true;
    }
  }
  // A member that did not draw this frame (gone, hidden) is missing from the count.
  if (scene_ != 0 && seen != members_) broken = true;

  // 0 says there is no older layer to build on; remake sets it when the old one can be patched.
  frame.stillFrom = 0;
  if (viewStable_ < kSettleFrames) {
    scene_ = members_ = 0;
  } else if (scene_ == 0 || broken || (settledOutside && changed && framesSinceRemade_ >= kPromoteFrames)) {
    // (Settled renderers are not taken in while nothing else moves: the frame is not drawn then.)
    remake(collector, frame);
  }
  still.assign(contributions.size(), 0);
  if (scene_ != 0)
    for (std::size_t i = 0; i < contributions.size(); ++i) still[i] = tracks_[i].layer == scene_ ? 1 : 0;
  frame.stillScene = scene_;
}

// Makes a new layer version from the members that still draw the same and the renderers that have
// settled, and lists where it differs from the old one. It needs the tracks, same_ and
// previousSeen_ that sortScene has just filled.
void StillLayer::remake(const DrawCollector& collector, RenderFrame& frame) {
  remade_ = true;
  framesSinceRemade_ = 0;
  const std::uint64_t before = view_ == sceneView_ ? scene_ : 0;
  std::vector<ScreenRect> changed;
  const auto change = [&](const ScreenRect& rect) {
    // Collects one rectangle past the limit at most: a ninth entry is enough to show below that
    // there were too many.
    if (!rect.empty() && changed.size() <= kMaxChanged) changed.push_back(rect);
  };
  // What leaves the layer shows where it was drawn into it; what joins, where it draws now.
  if (before != 0)
    for (std::size_t i = 0; i < previous_.size(); ++i)
      if (!previousSeen_[i] && previous_[i].layer == before) change(previous_[i].layerRect);
  scene_ = ++lastVersion_;
  sceneView_ = view_;
  members_ = 0;
  const std::vector<DrawCollector::Contribution>& contributions = collector.contributions();
  for (std::size_t i = 0; i < contributions.size(); ++i) {
    const DrawCollector::Contribution& c = contributions[i];
    Track& track = tracks_[i];
    const bool wasMember = before != 0 && track.layer == before;
    const bool stays = wasMember && same_[i];
    // Joining takes only kSettleFrames here, against kPromoteFrames in sortScene: the layer is
    // being made again anyway, so taking more in costs no extra remake. A member that just changed
    // cannot rejoin in the same pass.
    const bool joins = !wasMember && c.renderer && c.opaque && track.stableFrames >= kSettleFrames;
    // The track keeps its old layer number, which no longer equals scene_, so the renderer is
    // outside from now on.
    if (wasMember && !stays) change(track.layerRect);
    if (!stays && !joins) continue;
    if (joins) {
      track.layerRect = collector.rectOf(c, frame.projection * frame.view, frame.screenSize);
      change(track.layerRect);
    }
    track.layer = scene_;
    ++members_;
  }
  // With nothing settled there is no layer; the version number is used up, not given out again.
  if (members_ == 0) {
    scene_ = 0;
    return;
  }
  if (before != 0 && changed.size() <= kMaxChanged) {
    frame.stillFrom = before;
    frame.stillChanged = std::move(changed);
  }
}

void StillLayer::sortNoScene(RenderFrame& frame) {
  remade_ = false;
  const View view{frame.hasCamera, frame.view, frame.projection, frame.cameraForward, frame.clearColor, frame.screenSize};
  // Empty tracks_ means the last frame had no scene contributions either; coming from a drawn
  // scene, this frame is new.
  sceneSame_ = hadFrame_ && view == view_ && tracks_.empty();
  view_ = view;
  previous_.clear();
  tracks_.clear();
  scene_ = members_ = 0;
  viewStable_ = 0;
  frame.stillScene = frame.stillFrom = 0;
}

void StillLayer::sortUi(RenderFrame& frame) {
  const bool sameUi = hadFrame_ && engine::sameUi(frame.ui, lastUi_);
  uiStable_ = sameUi ? uiStable_ + 1 : 0;
  // lastUi_ already equals the frame's list when nothing changed, so the copy is made only on a
  // change.
  if (!sameUi) lastUi_ = frame.ui;
  // The UI goes into the layer once it has stood still as long as a renderer must to be taken in
  // late, and out the frame it changes; it stays in while the layer is made again around it.
  if (scene_ == 0 || uiStable_ == 0) ui_ = 0;
  else if (ui_ == 0 && (uiStable_ >= kPromoteFrames || (remade_ && uiStable_ >= kSettleFrames))) ui_ = ++lastVersion_;
  frame.stillUi = ui_;
  // The first frame is never at rest: hadFrame_ is still false when both comparisons are made.
  frame.atRest = sceneSame_ && sameUi;
  hadFrame_ = true;
}

}  // namespace engine
