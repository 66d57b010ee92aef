#include "engine/render/still_layer.h"

#include "engine/render/draw_digest.h"

namespace engine {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Where one contribution draws on screen, its shadows included.
ScreenRect rectOf(const DrawCollector& collector, const DrawCollector::Contribution& c, const RenderFrame& frame) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  ScreenRect rect;
  for (std::size_t d = c.firstDraw; d < c.firstDraw + c.drawCount; ++d) {
    const DrawCollector::Draw& draw = collector.draws()[d];
    rect.add(projectInstance(viewProjection, frame.screenSize, *draw.mesh, draw.instance));
  }
  for (std::size_t s = c.firstShadow; s < c.firstShadow + c.shadowCount; ++s)
    rect.add(projectShadow(viewProjection, frame.screenSize, collector.shadows()[s]));
  return rect;
}

}  // namespace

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
  DrawDigest view;
  view.add(frame.hasCamera);
  view.add(frame.view);
  view.add(frame.projection);
  view.add(frame.cameraForward);
  view.add(frame.clearColor);
  view.add(frame.screenSize);
  cameraStable_ = view.value() == camera_ ? cameraStable_ + 1 : 0;
  camera_ = view.value();

  const std::vector<DrawCollector::Contribution>& contributions = collector.contributions();
  previous_.swap(tracks_);
  previousSeen_.assign(previous_.size(), 0);
  previousIndexed_ = false;
  tracks_.resize(contributions.size());
  DrawDigest scene;
  scene.add(camera_);
  std::size_t seen = 0;
  bool broken = false, settledOutside = false, changed = false;
  for (std::size_t i = 0; i < contributions.size(); ++i) {
    const DrawCollector::Contribution& c = contributions[i];
    Track& track = tracks_[i];
    if (const std::size_t before = previousOf(c.renderer, i); before != kNone) {
      previousSeen_[before] = 1;
      track = previous_[before];
      track.stableFrames = track.digest == c.digest ? track.stableFrames + 1 : 0;
    } else {
      track = Track{};
    }
    track.renderer = c.renderer;
    track.digest = c.digest;
    changed = changed || track.stableFrames == 0;
    if (scene_ != 0 && track.layer == scene_) {
      if (track.layerDigest == c.digest) ++seen;
      else broken = true;
    } else if (c.renderer && c.opaque && track.stableFrames >= kPromoteFrames) {
      settledOutside = true;
    }
    scene.add(c.digest);
  }
  sceneDigest_ = scene.value();
  // A member that did not draw this frame (gone, hidden) is missing from the count.
  if (scene_ != 0 && seen != members_) broken = true;

  frame.stillFrom = 0;
  if (cameraStable_ < kSettleFrames) {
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

void StillLayer::remake(const DrawCollector& collector, RenderFrame& frame) {
  remade_ = true;
  framesSinceRemade_ = 0;
  const std::uint64_t before = camera_ == sceneCamera_ ? scene_ : 0;
  std::vector<ScreenRect> changed;
  const auto change = [&](const ScreenRect& rect) {
    if (!rect.empty() && changed.size() <= kMaxChanged) changed.push_back(rect);
  };
  // What leaves the layer shows where it was drawn into it; what joins, where it draws now.
  if (before != 0)
    for (std::size_t i = 0; i < previous_.size(); ++i)
      if (!previousSeen_[i] && previous_[i].layer == before) change(previous_[i].layerRect);
  scene_ = ++lastVersion_;
  sceneCamera_ = camera_;
  members_ = 0;
  const std::vector<DrawCollector::Contribution>& contributions = collector.contributions();
  for (std::size_t i = 0; i < contributions.size(); ++i) {
    const DrawCollector::Contribution& c = contributions[i];
    Track& track = tracks_[i];
    const bool wasMember = before != 0 && track.layer == before;
    const bool stays = wasMember && track.layerDigest == c.digest;
    const bool joins = !wasMember && c.renderer && c.opaque && track.stableFrames >= kSettleFrames;
    if (wasMember && !stays) change(track.layerRect);
    if (!stays && !joins) continue;
    if (joins) {
      track.layerRect = rectOf(collector, c, frame);
      track.layerDigest = c.digest;
      change(track.layerRect);
    }
    track.layer = scene_;
    ++members_;
  }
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
  previous_.clear();
  tracks_.clear();
  scene_ = members_ = 0;
  cameraStable_ = 0;
  DrawDigest scene;
  scene.add(frame.hasCamera);
  scene.add(frame.clearColor);
  scene.add(frame.screenSize);
  camera_ = sceneDigest_ = scene.value();
  frame.stillScene = frame.stillFrom = 0;
}

void StillLayer::sortUi(RenderFrame& frame) {
  DrawDigest ui;
  for (const UiQuad& quad : frame.ui.quads) {
    ui.add(quad.corners);
    ui.add(quad.color);
  }
  for (const UiDrawCommand& command : frame.ui.commands) {
    ui.add(command.texture ? command.texture->id() : std::uint64_t{0});
    ui.add(command.firstQuad);
    ui.add(command.quadCount);
  }
  uiStable_ = ui.value() == uiDigest_ ? uiStable_ + 1 : 0;
  uiDigest_ = ui.value();
  // The UI goes into the layer once it has stood still as long as a renderer must to be taken in
  // late, and out the frame it changes; it stays in while the layer is made again around it.
  if (scene_ == 0 || uiStable_ == 0) ui_ = 0;
  else if (ui_ == 0 && (uiStable_ >= kPromoteFrames || (remade_ && uiStable_ >= kSettleFrames))) ui_ = ++lastVersion_;
  frame.stillUi = ui_;

  DrawDigest whole;
  whole.add(sceneDigest_);
  whole.add(uiDigest_);
  frame.atRest = hadFrame_ && whole.value() == frameDigest_;
  frameDigest_ = whole.value();
  hadFrame_ = true;
}

}  // namespace engine
