/*
 * Gathers a frame's draws and shadows into flat lists, cut into one run per renderer, and turns
 * them into the frame's instanced batches. A frame goes through begin, then the adds between
 * beginRenderer and endRenderer, then place and finish. Comparing a run with the last frame's and
 * measuring its screen rectangle belong after its endRenderer, which fills in the counts. The
 * frame given to begin is written to until finish, so it must stay alive that long.
 */
#include "engine/render/draw_collector.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Only a reference is kept, so the list of names must outlive the collector.
DrawCollector::DrawCollector(std::vector<std::string>& warnedShaders) : warnedShaders_(warnedShaders) {}

void DrawCollector::begin(RenderFrame& frame, glm::vec3 cameraPosition, glm::quat cameraRotation) {
  frame_ = &frame;
  cameraPosition_ = cameraPosition;
  cameraRotation_ = cameraRotation;
  // Swapping turns this frame's lists into the last frame's without copying, and the older ones
  // are cleared for reuse with their memory kept.
  draws_.swap(lastDraws_);
  shadows_.swap(lastShadows_);
  contributions_.swap(lastContributions_);
  draws_.clear();
  // Lets go of the last frame's meshes, so the mesh pointers in lastDraws_ may dangle from here
  // on; comparisons use the ids in what instead.
  meshes_.clear();
  textures_.clear();
  lastMesh_ = lastTexture_ = 0;
  shadows_.clear();
  contributions_.clear();
  open_ = false;
  // The candidates are indices into the previous frame's batches and mean nothing in this one. The
  // keys stay, so a kind of draw that returns finds its map node again.
  for (auto& [key, candidates] : batches_) candidates.clear();
  lastCandidates_ = nullptr;
}

// Signed distance along cameraForward from the camera to the model's origin, negative behind the
// camera. The mesh's extent plays no part.
float DrawCollector::depthOf(const glm::mat4& model) const {
  return glm::dot(glm::vec3(model[3]) - cameraPosition_, frame_->cameraForward);
}

void DrawCollector::forgetLastFrame() {
  lastDraws_.clear();
  lastShadows_.clear();
  lastContributions_.clear();
}

bool DrawCollector::sameAsLastFrame(std::size_t index, std::size_t before) const {
  // An index outside either list counts as changed, which is also the answer for everything after
  // forgetLastFrame.
  if (index >= contributions_.size() || before >= lastContributions_.size()) return false;
  const Contribution& now = contributions_[index];
  const Contribution& then = lastContributions_[before];
  if (now.drawCount != then.drawCount || now.shadowCount != then.shadowCount) return false;
  for (std::size_t d = 0; d < now.drawCount; ++d) {
    const Draw& a = draws_[now.firstDraw + d];
    const Draw& b = lastDraws_[then.firstDraw + d];
    // Compared as bytes, so 0.0 and -0.0 differ although they are equal as floats.
    if (!(a.what == b.what) || std::memcmp(&a.instance, &b.instance, sizeof(InstanceData)) != 0) return false;
  }
  // The count is tested first because with no shadows firstShadow may be one past the end of the
  // list.
  return now.shadowCount == 0 || std::memcmp(&shadows_[now.firstShadow], &lastShadows_[then.firstShadow],
                                             now.shadowCount * sizeof(InstanceData)) == 0;
}

// Reads the mesh pointers, so it works on contributions of the current frame only. One that added
// nothing gives a default ScreenRect.
ScreenRect DrawCollector::rectOf(const Contribution& c, const glm::mat4& viewProjection, glm::ivec2 screen) const {
  ScreenRect rect;
  for (std::size_t d = c.firstDraw; d < c.firstDraw + c.drawCount; ++d)
    rect.add(projectInstance(viewProjection, screen, *draws_[d].mesh, draws_[d].instance));
  for (std::size_t s = c.firstShadow; s < c.firstShadow + c.shadowCount; ++s)
    rect.add(projectShadow(viewProjection, screen, shadows_[s]));
  return rect;
}

void DrawCollector::beginRenderer(const Renderer& renderer) {
  // Closes a run left open, including a nameless one started by add or addShadow, so that runs
  // never overlap.
  if (open_) endRenderer();
  open_ = true;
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
  // A run that began at draw 5 and leaves 8 draws in the list has 3.
  c.drawCount = draws_.size() - c.firstDraw;
  c.shadowCount = shadows_.size() - c.firstShadow;
}

void DrawCollector::add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
                        const std::shared_ptr<Texture>& texture, InstanceData instance) {
  if (!mesh) return;
  // Draws added outside a renderer's turn are a contribution of no renderer's (never still).
  if (!open_) {
    // The run stays open, so further stray draws and shadows join it until the next beginRenderer,
    // endRenderer or place.
    contributions_.push_back({nullptr, draws_.size(), 0, shadows_.size(), 0, true});
    open_ = true;
  }
  if (blend != BlendMode::Opaque) contributions_.back().opaque = false;
  Draw& draw = draws_.emplace_back();
  // Id 0 stands for no texture.
  draw.what = {mesh->id(), texture ? texture->id() : 0, static_cast<std::int32_t>(shader), static_cast<std::int32_t>(blend),
               sortingOrder, 0};
  draw.instance = instance;
  draw.mesh = mesh.get();
  draw.meshIndex = hold(meshes_, lastMesh_, mesh);
  draw.textureIndex = hold(textures_, lastTexture_, texture);
}

template <class T>
std::uint32_t DrawCollector::hold(std::vector<std::shared_ptr<T>>& held, std::uint32_t& last, const std::shared_ptr<T>& item) {
  // Renderers come in runs of the same mesh and texture, and a frame names only a few of each.
  if (last < held.size() && held[last] == item) return last;
  // A linear search that also moves last to the entry found, so the next draw of a run hits the
  // shortcut above. A null texture gets an entry like any other.
  for (std::uint32_t i = 0; i < held.size(); ++i)
    if (held[i] == item) return last = i;
  held.push_back(item);
  return last = static_cast<std::uint32_t>(held.size() - 1);
}

void DrawCollector::addShadow(const InstanceData& shadow) {
  if (!open_) {
    contributions_.push_back({nullptr, draws_.size(), 0, shadows_.size(), 0, true});
    open_ = true;
  }
  shadows_.push_back(shadow);
}

void DrawCollector::place(const std::vector<char>& still) {
  // Without this the last run would still have counts of 0 and its draws would be left out.
  endRenderer();
  const auto isStill = [&](std::size_t i) { return i < still.size() && still[i] != 0; };
  // Two passes over the same runs, still ones first. With 3 still shadows and 2 others, in a frame
  // that had none before, stillShadows becomes 3 and the list ends with 5.
  for (const bool layer : {true, false}) {
    for (std::size_t i = 0; i < contributions_.size(); ++i) {
      if (isStill(i) != layer) continue;
      const Contribution& c = contributions_[i];
      for (std::size_t d = 0; d < c.drawCount; ++d) batch(draws_[c.firstDraw + d], layer);
      frame_->shadows.insert(frame_->shadows.end(), shadows_.begin() + static_cast<std::ptrdiff_t>(c.firstShadow),
                            shadows_.begin() + static_cast<std::ptrdiff_t>(c.firstShadow + c.shadowCount));
    }
    if (layer) frame_->stillShadows = frame_->shadows.size();
  }
}

void DrawCollector::batch(const Draw& draw, bool still) {
  // The texture is not part of the key, so one key can lead to several batches.
  const BatchKey key{draw.what.mesh, draw.what.shader, draw.what.blend, draw.what.sortingOrder};
  if (!lastCandidates_ || key != lastKey_) {
    lastKey_ = key;
    lastCandidates_ = &batches_[key];  // map nodes stay where they are as the map grows
  }
  std::vector<std::size_t>& candidates = *lastCandidates_;
  // Opaque batches keep to one texture: drawn with a program that samples only that one (a software
  // rasteriser pays, on every pixel, for each texture a program could pick). Blended ones share theirs
  // across textures, so that their instances keep their order far to near.
  const std::size_t textureLimit = draw.blend() == BlendMode::Opaque ? 1 : static_cast<std::size_t>(kMaxBatchTextures);
  DrawBatch* target = nullptr;
  int slot = -1;
  // Takes the first batch that has the texture or room for it. Opaque draws with textures A, B, A
  // make two batches, the third draw joining the first; blended ones share a single batch with
  // slots 0, 1, 0 if kMaxBatchTextures is at least 2.
  for (std::size_t index : candidates) {
    DrawBatch& b = frame_->batches[index];
    const std::shared_ptr<Texture>& texture = textures_[draw.textureIndex];
    const auto it = std::find(b.textures.begin(), b.textures.end(), texture);
    if (it != b.textures.end()) {
      target = &b;
      slot = static_cast<int>(it - b.textures.begin());
      break;
    }
    if (b.textures.size() < textureLimit) {
      target = &b;
      slot = static_cast<int>(b.textures.size());
      b.textures.push_back(texture);
      break;
    }
  }
  if (!target) {
    // Kept as an index, since the batches move in memory when their vector grows.
    candidates.push_back(frame_->batches.size());
    DrawBatch fresh;
    fresh.mesh = meshes_[draw.meshIndex];
    fresh.shader = draw.shader();
    fresh.blend = draw.blend();
    fresh.sortingOrder = draw.what.sortingOrder;
    fresh.textures.push_back(textures_[draw.textureIndex]);
    frame_->batches.push_back(std::move(fresh));
    target = &frame_->batches.back();
    slot = 0;
  }
  // The slot goes into a copy. The instance in draws_ stays as the renderer gave it, so a
  // different slot next frame does not make an unchanged draw look changed.
  InstanceData instance = draw.instance;
  instance.params.z = static_cast<float>(slot);
  target->instances.push_back(instance);
  // The still layer's draws all come first.
  if (still) target->stillInstances = target->instances.size();
}

glm::mat4 DrawCollector::billboard(const glm::vec3& position, glm::vec2 size) const {
  // Applied right to left: the quad is scaled, turned by the camera's rotation, then moved to its
  // position. It is thus parallel to the view plane, not aimed at the camera's position.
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

// Must come after place, and nothing may be placed afterwards until the next begin: the sort moves
// the batches, so the indices kept in batches_ go stale.
void DrawCollector::finish() {
  for (DrawBatch& b : frame_->batches) {
    float farthest = -1e30f, nearest = 1e30f;
    for (const InstanceData& i : b.instances) {
      const float depth = depthOf(i.model);
      farthest = std::max(farthest, depth);
      nearest = std::min(nearest, depth);
    }
    // The depth that decides the batch's turn is that of its first instance to matter: with
    // instances at 2 and 9, an opaque batch counts as 2 and a blended one as 9.
    b.depth = b.blend == BlendMode::Opaque ? nearest : farthest;
    if (b.blend != BlendMode::Opaque)
      std::sort(b.instances.begin(), b.instances.end(),
                [&](const InstanceData& x, const InstanceData& y) { return depthOf(x.model) > depthOf(y.model); });
  }
  // Opaque first, by sorting order and then near to far, so that what lies behind is mostly hidden
  // by the time it is drawn and the GPU skips shading it; then the blended ones by sorting order, far
  // to near.
  std::stable_sort(frame_->batches.begin(), frame_->batches.end(), [](const DrawBatch& x, const DrawBatch& y) {
    // Blended batches with sorting order and depth (1, 20), (0, 4) and (0, 9) are drawn as (0, 9),
    // (0, 4), (1, 20). Full ties keep the order in which the batches were made, as the sort is
    // stable.
    const bool xo = x.blend == BlendMode::Opaque, yo = y.blend == BlendMode::Opaque;
    if (xo != yo) return xo;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    return xo ? x.depth < y.depth : x.depth > y.depth;
  });
}

}  // namespace engine
