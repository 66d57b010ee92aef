#pragma once
// DrawCollector: what renderers add their draws to while a frame is built. It keeps each renderer's
// draws and shadows apart, and the last frame's beside them, so the frame builder can tell what drew
// the same as the frame before; then it batches them: by what the GPU must switch between draws (mesh, program,
// blending) and by the sorting order, the still layer's instances first in each batch, giving each
// texture a slot in its batch (an opaque batch has one texture, a blended one up to
// kMaxBatchTextures). FrameBuilder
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
#include "engine/render/screen_rect.h"

namespace engine {

class Material;
class Renderer;
class SceneObject;

class DrawCollector {
 public:
  // One draw as a renderer added it. Its mesh and texture are held by the collector for the frame,
  // once each however many draws name them.
  struct Draw {
    // What it draws, to be compared with a draw of another frame: ids, never addresses.
    struct What {
      std::uint64_t mesh = 0, texture = 0;
      std::int32_t shader = 0, blend = 0, sortingOrder = 0, unused = 0;
      bool operator==(const What&) const = default;
    } what;
    InstanceData instance;
    const Mesh* mesh = nullptr;
    std::uint32_t meshIndex = 0, textureIndex = 0;  // in the meshes and textures held for the frame
    ShaderKind shader() const { return static_cast<ShaderKind>(what.shader); }
    BlendMode blend() const { return static_cast<BlendMode>(what.blend); }
  };
  // What one renderer added this frame: a run of the draws and of the shadows.
  struct Contribution {
    const Renderer* renderer = nullptr;
    std::size_t firstDraw = 0, drawCount = 0;
    std::size_t firstShadow = 0, shadowCount = 0;
    bool opaque = true;  // every draw of it is opaque
  };

  // `warnedShaders` remembers the unknown shader names reported so far, across frames.
  explicit DrawCollector(std::vector<std::string>& warnedShaders);

  // Starts collecting a frame into `frame`, seen from that camera placement; what the last frame
  // added is dropped.
  void begin(RenderFrame& frame, glm::vec3 cameraPosition, glm::quat cameraRotation);

  // What is added between these two calls is the renderer's contribution.
  void beginRenderer(const Renderer& renderer);
  void endRenderer();
  // Adds one instance to be drawn with that mesh, shader, blending, sorting order and texture.
  void add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
           const std::shared_ptr<Texture>& texture, InstanceData instance);
  // Adds a ground shadow (see RenderFrame::shadows).
  void addShadow(const InstanceData& shadow);
  // A quad at a world position, turned towards the camera.
  glm::mat4 billboard(const glm::vec3& position, glm::vec2 size) const;
  // The shader a material names; an unknown name draws with "lit" and is reported once, against the
  // object of the first renderer that uses it.
  ShaderKind shaderOf(const Material& material, const SceneObject& object);

  const std::vector<Contribution>& contributions() const { return contributions_; }
  const std::vector<Draw>& draws() const { return draws_; }
  const std::vector<InstanceData>& shadows() const { return shadows_; }
  // Whether contribution `index` of this frame draws exactly what contribution `before` of the last
  // frame collected drew, to the last bit.
  bool sameAsLastFrame(std::size_t index, std::size_t before) const;
  // Where a contribution's draws and shadows can touch a screen of that size.
  ScreenRect rectOf(const Contribution& c, const glm::mat4& viewProjection, glm::ivec2 screen) const;
  // Forgets the last frame: the next one is compared with nothing.
  void forgetLastFrame();

  // Puts every draw into the frame's batches and every shadow into its list: those of the
  // contributions marked in `still` (one flag each) first, as the still layer's, then the others,
  // each in the order they were added.
  void place(const std::vector<char>& still);
  // Sorts each blended batch far to near, then the batches into draw order.
  void finish();

 private:
  using BatchKey = std::tuple<std::uint64_t, int, int, int>;
  float depthOf(const glm::mat4& model) const;
  void batch(const Draw& draw, bool still);
  // Where the frame's held meshes (or textures) keep this one, held from now on if it was not.
  template <class T>
  static std::uint32_t hold(std::vector<std::shared_ptr<T>>& held, std::uint32_t& last, const std::shared_ptr<T>& item);

  RenderFrame* frame_ = nullptr;
  glm::vec3 cameraPosition_{0.0f};
  glm::quat cameraRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::string>& warnedShaders_;
  std::vector<Draw> draws_, lastDraws_;
  std::vector<std::shared_ptr<const Mesh>> meshes_;
  std::vector<std::shared_ptr<Texture>> textures_;  // a null entry is plain white
  std::uint32_t lastMesh_ = 0, lastTexture_ = 0;
  std::vector<InstanceData> shadows_, lastShadows_;
  std::vector<Contribution> contributions_, lastContributions_;
  bool open_ = false;  // a renderer's contribution is being added
  // For each key, the batches made so far this frame (several when textures overflow the slots).
  std::map<BatchKey, std::vector<std::size_t>> batches_;
  // Renderers come in runs of the same kind: the last key's batches, found without the map.
  BatchKey lastKey_{};
  std::vector<std::size_t>* lastCandidates_ = nullptr;
};

inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
