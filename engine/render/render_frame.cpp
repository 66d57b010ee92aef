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
#include "engine/scene/scene_object.h"

namespace engine {

DrawCollector::DrawCollector(RenderFrame& frame, glm::vec3 cameraPosition, glm::quat cameraRotation,
                             std::vector<std::string>& warnedShaders)
    : frame_(frame), cameraPosition_(cameraPosition), cameraRotation_(cameraRotation), warnedShaders_(warnedShaders) {}

float DrawCollector::depthOf(const glm::mat4& model) const {
  return glm::dot(glm::vec3(model[3]) - cameraPosition_, frame_.cameraForward);
}

void DrawCollector::add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
                        const std::shared_ptr<Texture>& texture, InstanceData instance) {
  const BatchKey key{mesh->id(), static_cast<int>(shader), static_cast<int>(blend), sortingOrder};
  if (!lastCandidates_ || key != lastKey_) {
    lastKey_ = key;
    lastCandidates_ = &open_[key];  // map nodes stay where they are as the map grows
  }
  std::vector<std::size_t>& candidates = *lastCandidates_;
  // Opaque batches keep to one texture: drawn with a program that samples only that one (a software
  // rasteriser pays, on every pixel, for each texture a program could pick). Blended ones share theirs
  // across textures, so that their instances keep their order far to near.
  const std::size_t textureLimit = blend == BlendMode::Opaque ? 1 : static_cast<std::size_t>(kMaxBatchTextures);
  DrawBatch* batch = nullptr;
  int slot = -1;
  for (std::size_t index : candidates) {
    DrawBatch& b = frame_.batches[index];
    const auto it = std::find(b.textures.begin(), b.textures.end(), texture);
    if (it != b.textures.end()) {
      batch = &b;
      slot = static_cast<int>(it - b.textures.begin());
      break;
    }
    if (b.textures.size() < textureLimit) {
      batch = &b;
      slot = static_cast<int>(b.textures.size());
      b.textures.push_back(texture);
      break;
    }
  }
  if (!batch) {
    candidates.push_back(frame_.batches.size());
    DrawBatch fresh;
    fresh.mesh = mesh;
    fresh.shader = shader;
    fresh.blend = blend;
    fresh.sortingOrder = sortingOrder;
    fresh.textures.push_back(texture);
    frame_.batches.push_back(std::move(fresh));
    batch = &frame_.batches.back();
    slot = 0;
  }
  instance.params.z = static_cast<float>(slot);
  batch->instances.push_back(instance);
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
  waitingFor.clear();
}

std::vector<std::string> filesOnTheirWay(const RenderFrame& frame, const AppData& appData) {
  std::vector<std::string> names;
  if (appData.incoming().empty()) return names;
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
    for (Renderer* renderer : engine.renderers().live())
      if (renderer->isActiveAndEnabled()) renderer->collect(collector);
    collector.finish();
  } else if (!warnedNoCamera_ && !engine.renderers().live().empty()) {
    // A scene of only UI (the launch scene) needs no camera; renderers without one are a mistake.
    warnedNoCamera_ = true;
    log::warning("the scene has no active camera; only the UI is drawn (add a Camera component and mark it main)");
  }
}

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
