#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_collector.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// A soft square on the ground under a piece's footprint, pushed away from the light and blurred the
// higher the piece is.
void addShadow(DrawCollector& out, const Mesh& mesh, const glm::mat4& model) {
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
  out.addShadow(shadow);
}

}  // namespace

void MeshRenderer::collect(DrawCollector& out) const {
  if (!mesh_) return;
  // A renderer given no material shows its mesh in plain white rather than not at all.
  static const Material plain(shaders::kLit);
  const Material& material = drawnMaterial() ? *drawnMaterial() : plain;
  const ShaderKind shader = out.shaderOf(material, sceneObject());
  InstanceData instance;
  instance.model = transform().localToWorldMatrix();
  instance.color = toVec4(material.mainColor());
  const std::shared_ptr<const Mesh>& drawn = mesh_->instancedForm() ? mesh_->instancedForm() : mesh_;
  const glm::vec2 form = mesh_->formParameters();
  instance.params = {form.x, form.y, 0.0f, static_cast<float>(PictureMapping::MeshUv)};
  if ((shader == ShaderKind::Lit || shader == ShaderKind::Ghost) && material.imageRatio()) {
    const glm::vec4 ratio = *material.imageRatio();
    // A picture without a size cannot be mapped; it spreads over one cell rather than dividing by zero.
    const glm::vec2 scale(ratio.x > 0.0f ? kCellPixels / ratio.x : 1.0f, ratio.y > 0.0f ? kCellPixels / ratio.y : 1.0f);
    const std::optional<glm::vec4>& offset = material.textureOffset();
    const bool object = offset.has_value();
    instance.map = {object ? offset->x : 0.0f, object ? offset->y : 0.0f, scale.x, scale.y};
    instance.params.w = static_cast<float>(object ? PictureMapping::Object : PictureMapping::World);
  } else {
    instance.map = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  BlendMode blend = BlendMode::Opaque;
  if (shader == ShaderKind::Neon || shader == ShaderKind::Particle) blend = BlendMode::Additive;
  else if (shader == ShaderKind::Sprite || instance.color.a < 0.999f) blend = BlendMode::Alpha;
  out.add(drawn, shader, blend, sortingOrder, material.mainTexture(), instance);
  if (mesh_->dropsShadow() && castShadow) addShadow(out, *mesh_, instance.model);
}

}  // namespace engine
