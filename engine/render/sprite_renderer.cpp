/*
 * Turns a sprite into one alpha-blended quad instance, working out its size, placement, tint and
 * uv rectangle afresh on each call.
 */
#include "engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_collector.h"
#include "engine/render/meshes.h"
#include "engine/scene/scene_object.h"

namespace engine {

void SpriteRenderer::collect(DrawCollector& out) const {
  if (!sprite_ || !sprite_->texture()) return;
  const PixelRect& r = sprite_->rect();
  const auto& tex = sprite_->texture();
  // A zero or negative pixelsPerUnit falls back to 100. At 100, a 200 x 50 rectangle becomes 2 x
  // 0.5 units, and a flip negates its side.
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  const glm::vec2 size(r.width / ppu * (flipX ? -1.0f : 1.0f), r.height / ppu * (flipY ? -1.0f : 1.0f));
  InstanceData instance;
  const Transform& t = transform();
  if (faceCamera) {
    const glm::vec3 scale = t.lossyScale();
    instance.model = out.billboard(t.position(), size * glm::vec2(scale));
  } else {
    instance.model = t.localToWorldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
  }
  const Material* material = drawnMaterial();
  instance.color = toVec4(material ? multiply(color, material->mainColor()) : color);
  // In a texture 200 high, a rectangle at y = 50 and 100 high gets v = 0.75 at its bottom and 0.25
  // at its top.
  const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  // Pixel rectangles count up from the bottom; the uploaded rows run down from the top.
  instance.map = {r.x / w, 1.0f - r.y / h, (r.x + r.width) / w, 1.0f - (r.y + r.height) / h};
  out.add(meshes::quad(), ShaderKind::Sprite, BlendMode::Alpha, sortingOrder, tex, instance);
}

}  // namespace engine
