/*
 * Turns the live camera and renderers of a scene into one frame's lists of draws. A build empties
 * the frame, takes the waiting preloads, picks a camera, and lets each active renderer add its
 * contributions to a collector. The still layer then flags which contributions stand still, and
 * the collector places them by those flags. UI quads come in separately, cut into runs by texture,
 * and finish() must follow them because it judges the UI too. The collector, the still layer and
 * the flags live on in the builder from frame to frame.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/draw_collector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/still_layer.h"
#include "engine/scene/scene_object.h"

namespace engine {

glm::vec3 lightDirection() { return glm::normalize(glm::vec3(-0.45f, 0.85f, -0.3f)); }

// The view, projection, cameraForward and clearColor keep their old values, so a frame with
// hasCamera false may still carry those of an earlier one.
void RenderFrame::clear() {
  hasCamera = false;
  batches.clear();
  shadows.clear();
  ui.clear();
  uiGroups.clear();
  preloads.clear();
  waitingFor.clear();
  atRest = false;
  stillScene = stillFrom = stillUi = 0;
  stillChanged.clear();
  stillShadows = 0;
  movingArea = {};
}

std::vector<std::string> filesOnTheirWay(const RenderFrame& frame, const AppData& appData) {
  std::vector<std::string> names;
  if (appData.incoming().empty()) return names;
  // Adds a texture's file name once, however many draws share it. Textures without a source are
  // passed over.
  const auto note = [&](const std::shared_ptr<Texture>& texture) {
    std::string name;
    if (texture && !texture->source().empty() && appData.coming(texture->source(), &name) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  };
  for (const DrawBatch& batch : frame.batches)
    for (const std::shared_ptr<Texture>& texture : batch.textures) note(texture);
  for (const UiDrawGroup& group : frame.uiGroups)
    for (const std::shared_ptr<Texture>& texture : group.textures) note(texture);
  for (const std::shared_ptr<Texture>& texture : frame.preloads) note(texture);
  return names;
}

std::size_t RenderFrame::instanceCount() const {
  std::size_t n = 0;
  for (const DrawBatch& b : batches) n += b.instances.size();
  return n;
}

namespace {

// Where the draws and shadows of the contributions outside the still layer touch the screen.
void findMovingArea(const DrawCollector& collector, const std::vector<char>& still, RenderFrame& frame) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  // A contribution beyond the end of the flags counts as moving, so its area is redrawn rather
  // than left stale.
  for (std::size_t i = 0; i < collector.contributions().size(); ++i)
    if (i >= still.size() || !still[i]) frame.movingArea.add(collector.rectOf(collector.contributions()[i], viewProjection, frame.screenSize));
}

}  // namespace

FrameBuilder::FrameBuilder()
    : collector_(std::make_unique<DrawCollector>(warnedShaders_)), still_(std::make_unique<StillLayer>()) {}
FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::build(Engine& engine, RenderFrame& out) {
  out.clear();
  const glm::ivec2 screen = engine.screenSize();
  // A window of zero size becomes 1 x 1, so the frame's size is never zero.
  out.screenSize = {std::max(screen.x, 1), std::max(screen.y, 1)};
  // Taken before the camera is looked for, so preloads go out with a frame of only UI as well.
  out.preloads = engine.renderers().takePreloads();

  Camera* camera = engine.cameras().main();
  if (!camera && !engine.cameras().live().empty()) camera = engine.cameras().live().front();
  if (camera) {
    out.hasCamera = true;
    out.view = camera->viewMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraForward = camera->transform().forward();
    out.clearColor = camera->backgroundColor;
    // Re-arms the warning: a scene that loses its camera later is reported again, once.
    warnedNoCamera_ = false;

    DrawCollector& collector = *collector_;
    collector.begin(out, camera->transform().position(), camera->transform().rotation());
    for (Renderer* renderer : engine.renderers().live()) {
      if (!renderer->isActiveAndEnabled()) continue;
      collector.beginRenderer(*renderer);
      renderer->collect(collector);
      collector.endRenderer();
    }
    // Fills the flags that place() and findMovingArea() read, so it has to come before both.
    still_->sortScene(collector, out, stillFlags_);
    collector.place(stillFlags_);
    collector.finish();
    if (out.stillScene != 0) findMovingArea(collector, stillFlags_, out);
    return;
  }
  still_->sortNoScene(out);
  if (!warnedNoCamera_ && !engine.renderers().live().empty()) {
    // A scene of only UI (the launch scene) needs no camera; renderers without one are a mistake.
    warnedNoCamera_ = true;
    log::warning("the scene has no active camera; only the UI is drawn (add a Camera component and mark it main)");
  }
}

void FrameBuilder::finish(RenderFrame& frame) { still_->sortUi(frame); }

std::vector<UiDrawGroup> groupUiQuads(const UiDrawList& list) {
  std::vector<UiDrawGroup> groups;
  for (const UiDrawCommand& command : list.commands) {
    if (command.quadCount == 0) continue;
    // The new group is empty and starts at this command's quad, so the contiguity test below holds
    // for it.
    if (groups.empty()) groups.push_back({command.firstQuad, 0, {}, {}});
    UiDrawGroup* group = &groups.back();
    auto it = std::find(group->textures.begin(), group->textures.end(), command.texture);
    // Quads must stay in order, so a group only grows at its end.
    const bool contiguous = group->firstQuad + group->quadCount == command.firstQuad;
    // With kMaxBatchTextures at 8, a ninth different texture opens a new group, while a repeat of
    // one already held does not. A gap in the quad numbers opens one as well.
    if (!contiguous || (it == group->textures.end() && static_cast<int>(group->textures.size()) >= kMaxBatchTextures)) {
      groups.push_back({command.firstQuad, 0, {}, {}});
      group = &groups.back();
      it = group->textures.end();
    }
    // For a new texture this is the index push_back is about to give it. It is worked out first
    // because push_back can invalidate the iterator. Four quads of A, two of B and one of A make
    // one group with slots 0 0 0 0 1 1 0.
    int slot = static_cast<int>(it - group->textures.begin());
    if (it == group->textures.end()) group->textures.push_back(command.texture);
    group->quadCount += command.quadCount;
    group->quadSlots.insert(group->quadSlots.end(), command.quadCount, slot);
  }
  return groups;
}

std::shared_ptr<Texture> softDotTexture() {
  // Made on the first call and shared by every later one.
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 64;
    std::vector<std::uint8_t> pixels(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres mapped to -1 to 1: column 0 gives about -0.984 and column 63 about 0.984,
        // so the dot is symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float core = std::exp(-d * d * 9.0f);
        const float halo = std::max(0.0f, 1.0f - d) * 0.35f;
        // Near the centre core and halo add up to about 1.34, hence the clamp; halfway out they
        // give about 0.28, and in the corners alpha rounds to 0.
        const float a = std::clamp(core + halo, 0.0f, 1.0f);
        const std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
      }
    return std::make_shared<Texture>("soft dot", n, n, std::move(pixels));
  }();
  return dot;
}

}  // namespace engine
