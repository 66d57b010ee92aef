#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/draw_collector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/still_layer.h"
#include "engine/scene/scene_object.h"

namespace engine {

DrawCollector::DrawCollector(RenderFrame& frame, glm::vec3 cameraPosition, glm::quat cameraRotation,
                             std::vector<std::string>& warnedShaders)
    : frame_(frame), cameraPosition_(cameraPosition), cameraRotation_(cameraRotation), warnedShaders_(warnedShaders) {}

float DrawCollector::depthOf(const glm::mat4& model) const {
  return glm::dot(glm::vec3(model[3]) - cameraPosition_, frame_.cameraForward);
}

void DrawCollector::beginRenderer(const Renderer& renderer) {
  if (open_) endRenderer();
  open_ = true;
  digest_ = {};
  Contribution c;
  c.renderer = &renderer;
  c.firstDraw = draws_.size();
  c.firstShadow = shadows_.size();
  contributions_.push_back(c);
}

void DrawCollector::endRenderer() {
  if (!open_) return;
  open_ = false;
  Contribution& c = contributions_.back();
  c.drawCount = draws_.size() - c.firstDraw;
  c.shadowCount = shadows_.size() - c.firstShadow;
  c.digest = digest_.value();
}

void DrawCollector::add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
                        const std::shared_ptr<Texture>& texture, InstanceData instance) {
  if (!mesh) return;
  // Draws added outside a renderer's turn are a contribution of no renderer's (never still).
  if (!open_) {
    contributions_.push_back({nullptr, draws_.size(), 0, shadows_.size(), 0, 0, true});
    open_ = true;
    digest_ = {};
  }
  digest_.add(mesh->id());
  digest_.add(shader);
  digest_.add(blend);
  digest_.add(sortingOrder);
  digest_.add(texture ? texture->id() : std::uint64_t{0});
  digest_.add(instance);
  if (blend != BlendMode::Opaque) contributions_.back().opaque = false;
  draws_.push_back({mesh, shader, blend, sortingOrder, texture, instance});
}

void DrawCollector::addShadow(const InstanceData& shadow) {
  if (!open_) {
    contributions_.push_back({nullptr, draws_.size(), 0, shadows_.size(), 0, 0, true});
    open_ = true;
    digest_ = {};
  }
  digest_.add(shadow);
  shadows_.push_back(shadow);
}

void DrawCollector::place(const std::vector<char>& still) {
  endRenderer();
  const auto isStill = [&](std::size_t i) { return i < still.size() && still[i] != 0; };
  for (const bool layer : {true, false}) {
    for (std::size_t i = 0; i < contributions_.size(); ++i) {
      if (isStill(i) != layer) continue;
      const Contribution& c = contributions_[i];
      for (std::size_t d = 0; d < c.drawCount; ++d) batch(draws_[c.firstDraw + d], layer);
      frame_.shadows.insert(frame_.shadows.end(), shadows_.begin() + static_cast<std::ptrdiff_t>(c.firstShadow),
                            shadows_.begin() + static_cast<std::ptrdiff_t>(c.firstShadow + c.shadowCount));
    }
    if (layer) frame_.stillShadows = frame_.shadows.size();
  }
}

void DrawCollector::batch(const Draw& draw, bool still) {
  const BatchKey key{draw.mesh->id(), static_cast<int>(draw.shader), static_cast<int>(draw.blend), draw.sortingOrder};
  if (!lastCandidates_ || key != lastKey_) {
    lastKey_ = key;
    lastCandidates_ = &batches_[key];  // map nodes stay where they are as the map grows
  }
  std::vector<std::size_t>& candidates = *lastCandidates_;
  // Opaque batches keep to one texture: drawn with a program that samples only that one (a software
  // rasteriser pays, on every pixel, for each texture a program could pick). Blended ones share theirs
  // across textures, so that their instances keep their order far to near.
  const std::size_t textureLimit = draw.blend == BlendMode::Opaque ? 1 : static_cast<std::size_t>(kMaxBatchTextures);
  DrawBatch* target = nullptr;
  int slot = -1;
  for (std::size_t index : candidates) {
    DrawBatch& b = frame_.batches[index];
    const auto it = std::find(b.textures.begin(), b.textures.end(), draw.texture);
    if (it != b.textures.end()) {
      target = &b;
      slot = static_cast<int>(it - b.textures.begin());
      break;
    }
    if (b.textures.size() < textureLimit) {
      target = &b;
      slot = static_cast<int>(b.textures.size());
      b.textures.push_back(draw.texture);
      break;
    }
  }
  if (!target) {
    candidates.push_back(frame_.batches.size());
    DrawBatch fresh;
    fresh.mesh = draw.mesh;
    fresh.shader = draw.shader;
    fresh.blend = draw.blend;
    fresh.sortingOrder = draw.sortingOrder;
    fresh.textures.push_back(draw.texture);
    frame_.batches.push_back(std::move(fresh));
    target = &frame_.batches.back();
    slot = 0;
  }
  InstanceData instance = draw.instance;
  instance.params.z = static_cast<float>(slot);
  target->instances.push_back(instance);
  // The still layer's draws all come first.
  if (still) target->stillInstances = target->instances.size();
}

glm::mat4 DrawCollector::billboard(const glm::vec3& position, glm::vec2 size) const {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(cameraRotation_) *
         glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
}

ShaderKind DrawCollector::shaderOf(const Material& material, const SceneObject& object) {
  if (const std::optional<ShaderKind> kind = material.shaderKind()) return *kind;
  if (std::find(warnedShaders_.begin(), warnedShaders_.end(), material.shader()) == warnedShaders_.end()) {
    warnedShaders_.push_back(material.shader());
    log::error(fmt::format("no shader is called '{}'; its renderers draw with \"lit\" (use one of lit, ghost, unlit, "
                           "slot, neon, particle, sprite)",
                           material.shader()),
               &object);
  }
  return ShaderKind::Lit;
}

void DrawCollector::finish() {
  for (DrawBatch& b : frame_.batches) {
    float farthest = -1e30f, nearest = 1e30f;
    for (const InstanceData& i : b.instances) {
      const float depth = depthOf(i.model);
      farthest = std::max(farthest, depth);
      nearest = std::min(nearest, depth);
    }
    b.depth = b.blend == BlendMode::Opaque ? nearest : farthest;
    if (b.blend != BlendMode::Opaque)
      std::sort(b.instances.begin(), b.instances.end(),
                [&](const InstanceData& x, const InstanceData& y) { return depthOf(x.model) > depthOf(y.model); });
  }
  // Opaque first, by sorting order and then near to far, so that what lies behind is mostly hidden
  // by the time it is drawn and the GPU skips shading it; then the blended ones by sorting order, far
  // to near.
  std::stable_sort(frame_.batches.begin(), frame_.batches.end(), [](const DrawBatch& x, const DrawBatch& y) {
    const bool xo = x.blend == BlendMode::Opaque, yo = y.blend == BlendMode::Opaque;
    if (xo != yo) return xo;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    return xo ? x.depth < y.depth : x.depth > y.depth;
  });
}

glm::vec3 lightDirection() { return glm::normalize(glm::vec3(-0.45f, 0.85f, -0.3f)); }

void RenderFrame::clear() {
  hasCamera = false;
  batches.clear();
  shadows.clear();
  ui.clear();
  uiGroups.clear();
  preloads.clear();
  atRest = false;
  stillScene = stillFrom = stillUi = 0;
  stillChanged.clear();
  stillShadows = 0;
  movingArea = movingShadowArea = {};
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
  for (std::size_t i = 0; i < collector.contributions().size(); ++i) {
    if (i < still.size() && still[i]) continue;
    const DrawCollector::Contribution& c = collector.contributions()[i];
    for (std::size_t d = c.firstDraw; d < c.firstDraw + c.drawCount; ++d) {
      const DrawCollector::Draw& draw = collector.draws()[d];
      frame.movingArea.add(projectInstance(viewProjection, frame.screenSize, *draw.mesh, draw.instance));
    }
    for (std::size_t s = c.firstShadow; s < c.firstShadow + c.shadowCount; ++s)
      frame.movingShadowArea.add(projectShadow(viewProjection, frame.screenSize, collector.shadows()[s]));
  }
  frame.movingArea.add(frame.movingShadowArea);
}

}  // namespace

FrameBuilder::FrameBuilder() : still_(std::make_unique<StillLayer>()) {}
FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::build(Engine& engine, RenderFrame& out) {
  out.clear();
  const glm::ivec2 screen = engine.screenSize();
  out.screenSize = {std::max(screen.x, 1), std::max(screen.y, 1)};
  out.preloads = engine.renderers().takePreloads();

  Camera* camera = engine.cameras().main();
  if (!camera && !engine.cameras().live().empty()) camera = engine.cameras().live().front();
  if (camera) {
    out.hasCamera = true;
    out.view = camera->viewMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraForward = camera->transform().forward();
    out.clearColor = camera->backgroundColor;
    warnedNoCamera_ = false;

    DrawCollector collector(out, camera->transform().position(), camera->transform().rotation(), warnedShaders_);
    for (Renderer* renderer : engine.renderers().live()) {
      if (!renderer->isActiveAndEnabled()) continue;
      collector.beginRenderer(*renderer);
      renderer->collect(collector);
      collector.endRenderer();
    }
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
    if (groups.empty()) groups.push_back({command.firstQuad, 0, {}, {}});
    UiDrawGroup* group = &groups.back();
    auto it = std::find(group->textures.begin(), group->textures.end(), command.texture);
    // Quads must stay in order, so a group only grows at its end.
    const bool contiguous = group->firstQuad + group->quadCount == command.firstQuad;
    if (!contiguous || (it == group->textures.end() && static_cast<int>(group->textures.size()) >= kMaxBatchTextures)) {
      groups.push_back({command.firstQuad, 0, {}, {}});
      group = &groups.back();
      it = group->textures.end();
    }
    int slot = static_cast<int>(it - group->textures.begin());
    if (it == group->textures.end()) group->textures.push_back(command.texture);
    group->quadCount += command.quadCount;
    group->quadSlots.insert(group->quadSlots.end(), command.quadCount, slot);
  }
  return groups;
}

std::shared_ptr<Texture> softDotTexture() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 64;
    std::vector<std::uint8_t> pixels(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float core = std::exp(-d * d * 9.0f);
        const float halo = std::max(0.0f, 1.0f - d) * 0.35f;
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
