#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/backend/backend.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/renderers.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Batches are keyed by what the GPU must switch between draws: the mesh, the program, the blending
// and, for sorted batches, their sorting order. Textures ride along in slots.
using BatchKey = std::tuple<std::uint64_t, int, int, int>;

struct Collector {
  explicit Collector(RenderFrame& out) : frame(out) {}
  RenderFrame& frame;
  glm::vec3 cameraPosition{0.0f};
  glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // For each key, the batches made so far (several when textures overflow the slots).
  std::map<BatchKey, std::vector<std::size_t>> open;

  float depthOf(const glm::mat4& model) const {
    return glm::dot(glm::vec3(model[3]) - cameraPosition, frame.cameraForward);
  }

  void add(const std::shared_ptr<const Mesh>& mesh, ShaderKind shader, BlendMode blend, int sortingOrder,
           const std::shared_ptr<Texture>& texture, InstanceData instance) {
    const int order = blend == BlendMode::Opaque ? 0 : sortingOrder;
    const BatchKey key{mesh->id(), static_cast<int>(shader), static_cast<int>(blend), order};
    std::vector<std::size_t>& candidates = open[key];
    DrawBatch* batch = nullptr;
    int slot = -1;
    for (std::size_t index : candidates) {
      DrawBatch& b = frame.batches[index];
      const auto it = std::find(b.textures.begin(), b.textures.end(), texture);
      if (it != b.textures.end()) {
        batch = &b;
        slot = static_cast<int>(it - b.textures.begin());
        break;
      }
      if (static_cast<int>(b.textures.size()) < kMaxBatchTextures) {
        batch = &b;
        slot = static_cast<int>(b.textures.size());
        b.textures.push_back(texture);
        break;
      }
    }
    if (!batch) {
      candidates.push_back(frame.batches.size());
      DrawBatch fresh;
      fresh.mesh = mesh;
      fresh.shader = shader;
      fresh.blend = blend;
      fresh.sortingOrder = order;
      fresh.textures.push_back(texture);
      frame.batches.push_back(std::move(fresh));
      batch = &frame.batches.back();
      slot = 0;
    }
    instance.params.z = static_cast<float>(slot);
    batch->instances.push_back(instance);
  }

  // A quad at a world position turned towards the camera.
  glm::mat4 billboard(const glm::vec3& position, glm::vec2 size) const {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(cameraRotation) *
           glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
  }
};

// A soft square on the ground under a piece's footprint, pushed away from the light and blurred the
// higher the piece is.
void addShadow(Collector& c, const MeshRenderer& renderer, const glm::mat4& model) {
  const Mesh& mesh = *renderer.mesh();
  const glm::vec3 low = mesh.boundsMin(), high = mesh.boundsMax();
  const glm::vec3 centre = glm::vec3(model * glm::vec4((low.x + high.x) * 0.5f, low.y, (low.z + high.z) * 0.5f, 1.0f));
  const float height = centre.y;
  if (height < -0.01f) return;
  const float scale = glm::length(glm::vec3(model[0]));
  const float half = (high.x - low.x) * 0.5f * scale;
  if (half <= 0.0f) return;
  // A ring's hole shows the ground: the shadow there only reaches in a little from the inner wall,
  // or a hollow stack would darken the empty part of its cell as if it were covered.
  const float hole = std::clamp(mesh.formParameters().x * scale, 0.0f, half);
  const float soft = 0.08f + 0.16f * height;
  const glm::vec3 light = lightDirection();
  const glm::vec2 offset = -glm::vec2(light.x, light.z) / light.y * (0.06f + height * 0.5f);
  const float extent = half + soft;
  InstanceData shadow;
  shadow.model = glm::translate(glm::mat4(1.0f), glm::vec3(centre.x + offset.x - extent, 0.004f, centre.z + offset.y - extent)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(extent * 2.0f, 1.0f, extent * 2.0f));
  // Lifted pieces keep a clear, softer shadow, so a held stack plainly floats above the board.
  shadow.color = {0.0f, 0.0f, 0.0f, 0.5f / (1.0f + height * 0.5f)};
  shadow.params = {half / extent, hole / extent, 0.0f, static_cast<float>(PictureMapping::MeshUv)};
  c.frame.shadows.push_back(shadow);
}

void addMesh(Collector& c, const MeshRenderer& renderer, const Material& material, ShaderKind shader) {
  const std::shared_ptr<const Mesh>& mesh = renderer.mesh();
  InstanceData instance;
  instance.model = renderer.transform().localToWorldMatrix();
  instance.color = toVec4(material.mainColor());
  const std::shared_ptr<const Mesh>& drawn = mesh->instancedForm() ? mesh->instancedForm() : mesh;
  const glm::vec2 form = mesh->formParameters();
  instance.params = {form.x, form.y, 0.0f, static_cast<float>(PictureMapping::MeshUv)};
  if ((shader == ShaderKind::Lit || shader == ShaderKind::Ghost) && material.hasVector(Material::kImageRatio)) {
    const glm::vec4 ratio = material.vector(Material::kImageRatio);
    // A picture without a size cannot be mapped; it spreads over one cell rather than dividing by zero.
    const glm::vec2 scale(ratio.x > 0.0f ? kCellPixels / ratio.x : 1.0f, ratio.y > 0.0f ? kCellPixels / ratio.y : 1.0f);
    const bool object = material.hasVector(Material::kTextureOffset);
    const glm::vec4 offset = material.vector(Material::kTextureOffset);
    instance.map = {object ? offset.x : 0.0f, object ? offset.y : 0.0f, scale.x, scale.y};
    instance.params.w = static_cast<float>(object ? PictureMapping::Object : PictureMapping::World);
  } else {
    instance.map = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  BlendMode blend = BlendMode::Opaque;
  if (shader == ShaderKind::Neon || shader == ShaderKind::Particle) blend = BlendMode::Additive;
  else if (shader == ShaderKind::Sprite || instance.color.a < 0.999f) blend = BlendMode::Alpha;
  c.add(drawn, shader, blend, renderer.sortingOrder, material.mainTexture(), instance);
  if (mesh->dropsShadow() && renderer.castShadow) addShadow(c, renderer, instance.model);
}

void addSprite(Collector& c, const SpriteRenderer& renderer, const Material* material) {
  const std::shared_ptr<Sprite>& sprite = renderer.sprite();
  if (!sprite || !sprite->texture()) return;
  const PixelRect& r = sprite->rect();
  const auto& tex = sprite->texture();
  const float ppu = renderer.pixelsPerUnit > 0.0f ? renderer.pixelsPerUnit : 100.0f;
  const glm::vec2 size(r.width / ppu * (renderer.flipX ? -1.0f : 1.0f), r.height / ppu * (renderer.flipY ? -1.0f : 1.0f));
  InstanceData instance;
  const Transform& t = renderer.transform();
  if (renderer.faceCamera) {
    const glm::vec3 scale = t.lossyScale();
    instance.model = c.billboard(t.position(), size * glm::vec2(scale));
  } else {
    instance.model = t.localToWorldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
  }
  const Color color = material ? multiply(renderer.color, material->mainColor()) : renderer.color;
  instance.color = toVec4(color);
  const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  // Pixel rectangles count up from the bottom; the uploaded rows run down from the top.
  instance.map = {r.x / w, 1.0f - r.y / h, (r.x + r.width) / w, 1.0f - (r.y + r.height) / h};
  c.add(meshes::quad(), ShaderKind::Sprite, BlendMode::Alpha, renderer.sortingOrder, tex, instance);
}

void addParticles(Collector& c, const ParticleSystem& system, const Material* material) {
  const std::shared_ptr<Texture> texture = material && material->mainTexture() ? material->mainTexture() : softDotTexture();
  const Color tint = material ? material->mainColor() : Color::white();
  for (const Particle& p : system.particles()) {
    InstanceData instance;
    const float size = system.sizeOf(p);
    instance.model = c.billboard(p.position, glm::vec2(size));
    instance.color = toVec4(multiply(system.colorOf(p), tint));
    instance.map = {0.0f, 1.0f, 1.0f, 0.0f};
    c.add(meshes::quad(), ShaderKind::Particle, BlendMode::Additive, system.sortingOrder, texture, instance);
  }
}

}  // namespace

bool shaderKindFromName(const std::string& name, ShaderKind& out) {
  static const std::map<std::string, ShaderKind> kinds{
      {shaders::kLit, ShaderKind::Lit},         {shaders::kGhost, ShaderKind::Ghost},
      {shaders::kUnlit, ShaderKind::Unlit},
      {shaders::kSlot, ShaderKind::Slot},       {shaders::kNeon, ShaderKind::Neon},
      {shaders::kParticle, ShaderKind::Particle}, {shaders::kSprite, ShaderKind::Sprite}};
  const auto it = kinds.find(name);
  if (it == kinds.end()) return false;
  out = it->second;
  return true;
}

glm::vec3 lightDirection() { return glm::normalize(glm::vec3(-0.45f, 0.85f, -0.3f)); }

void RenderFrame::clear() {
  hasCamera = false;
  batches.clear();
  shadows.clear();
  ui.clear();
  uiGroups.clear();
  preloads.clear();
}

std::size_t RenderFrame::instanceCount() const {
  std::size_t n = 0;
  for (const DrawBatch& b : batches) n += b.instances.size();
  return n;
}

void FrameBuilder::build(Engine& engine, RenderFrame& out) {
  out.clear();
  const glm::ivec2 screen = engine.backend().screenSize();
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

    Collector collector(out);
    collector.cameraPosition = camera->transform().position();
    collector.cameraRotation = camera->transform().rotation();
    for (Renderer* renderer : engine.renderers().live()) {
      if (!renderer->isActiveAndEnabled()) continue;
      const Material* material = renderer->drawnMaterial();
      if (auto* system = dynamic_cast<ParticleSystem*>(renderer)) {
        addParticles(collector, *system, material);
      } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
        addSprite(collector, *sprite, material);
      } else if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer)) {
        if (!mesh->mesh()) continue;
        // A renderer given no material shows its mesh in plain white rather than not at all.
        static const Material plain(shaders::kLit);
        if (!material) material = &plain;
        ShaderKind kind = ShaderKind::Lit;
        if (!shaderKindFromName(material->shader(), kind)) {
          if (std::find(warnedShaders_.begin(), warnedShaders_.end(), material->shader()) == warnedShaders_.end()) {
            warnedShaders_.push_back(material->shader());
            log::error("no shader is called '" + material->shader() + "'; its renderers draw with \"lit\" (use one of lit, "
                       "ghost, unlit, slot, neon, particle, sprite)", &renderer->sceneObject());
          }
        }
        addMesh(collector, *mesh, *material, kind);
      }
    }
    for (DrawBatch& b : out.batches) {
      float farthest = -1e30f;
      for (const InstanceData& i : b.instances) farthest = std::max(farthest, collector.depthOf(i.model));
      b.depth = farthest;
      if (b.blend != BlendMode::Opaque)
        std::sort(b.instances.begin(), b.instances.end(), [&](const InstanceData& x, const InstanceData& y) {
          return collector.depthOf(x.model) > collector.depthOf(y.model);
        });
    }
    // Opaque first (grouped by program), then the blended ones by sorting order, far to near.
    std::stable_sort(out.batches.begin(), out.batches.end(), [](const DrawBatch& x, const DrawBatch& y) {
      const bool xo = x.blend == BlendMode::Opaque, yo = y.blend == BlendMode::Opaque;
      if (xo != yo) return xo;
      if (xo) return static_cast<int>(x.shader) < static_cast<int>(y.shader);
      if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
      return x.depth > y.depth;
    });
  } else if (!warnedNoCamera_ && !engine.renderers().live().empty()) {
    // A scene of only UI (the launch scene) needs no camera; renderers without one are a mistake.
    warnedNoCamera_ = true;
    log::warning("the scene has no active camera; only the UI is drawn (add a Camera component and mark it main)");
  }

  engine.ui().buildDrawList(out.ui);
  out.uiGroups = groupUiQuads(out.ui);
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
