#pragma once
// DrawCollector: what renderers add their draws to while a frame is built. It batches instances by
// what the GPU must switch between draws (mesh, program, blending) and by the sorting order, gives
// each texture a slot in its batch (an opaque batch has one texture, a blended one up to
// kMaxBatchTextures), and keeps the ground shadows. FrameBuilder
// makes one per frame and has every live renderer add itself (Renderer::collect).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/render/render_frame.h"

namespace engine {

class Material;
class SceneObject;

class DrawCollector {
 public:
  // `warnedShaders` remembers the unknown shader names reported so far, across frames.
  DrawCollector(RenderFrame& frame, glm::vec3 cameraPosition, glm::quat cameraRotation,
                std::vector<std::string>& warnedShaders);

  // Adds one instance to the batch of its mesh, shader, blending and sorting order.
  void add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
           const std::shared_ptr<Texture>& texture, InstanceData instance);
  // Adds a ground shadow (see RenderFrame::shadows).
  void addShadow(const InstanceData& shadow) { frame_.shadows.push_back(shadow); }
  // A quad at a world position, turned towards the camera.
  glm::mat4 billboard(const glm::vec3& position, glm::vec2 size) const;
  // The shader a material names; an unknown name draws with "lit" and is reported once, against the
  // object of the first renderer that uses it.
  ShaderKind shaderOf(const Material& material, const SceneObject& object);

  // Sorts each blended batch far to near, then the batches into draw order.
  void finish();

 private:
  using BatchKey = std::tuple<std::uint64_t, int, int, int>;
  float depthOf(const glm::mat4& model) const;

  RenderFrame& frame_;
  glm::vec3 cameraPosition_;
  glm::quat cameraRotation_;
  std::vector<std::string>& warnedShaders_;
  // For each key, the batches made so far (several when textures overflow the slots).
  std::map<BatchKey, std::vector<std::size_t>> open_;
  // Renderers come in runs of the same kind: the last key's batches, found without the map.
  BatchKey lastKey_{};
  std::vector<std::size_t>* lastCandidates_ = nullptr;
};

inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
