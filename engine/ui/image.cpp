/*
 * Turns a sprite, or a bare colour, into one quad for the draw list. The rectangle comes from the
 * RectTransform, the uvs from the sprite's pixel area, and the caller's matrix carries the corners
 * to the screen. Nothing is cached, so a changed sprite, size or colour shows at the next
 * populate.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) {
    log::warning("Image::setNativeSize needs a sprite and a RectTransform on the object", &sceneObject());
    return;
  }
  rt->setSize({sprite_->rect().width, sprite_->rect().height});
}

void Image::populate(UiDrawList& out, const glm::mat4& localToScreen) const {
  const RectTransform* rt = rectTransform();
  const Color color = drawColor();
  if (!rt || color.a <= 0.0f) return;
  UiRect r = rt->localRect();

  std::shared_ptr<Texture> texture;
  glm::vec2 uvMin(0.0f);  // top-left
  glm::vec2 uvMax(1.0f);  // bottom-right
  // Without a usable texture the pointer stays null and the quad carries the colour alone; the
  // size checks also keep the divisions below from dividing by zero.
  if (sprite_ && sprite_->texture() && sprite_->texture()->width() > 0 && sprite_->texture()->height() > 0) {
    texture = sprite_->texture();
    const PixelRect& p = sprite_->rect();
    const glm::vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // Sprite rectangles count rows from the bottom; uvs count them from the top.
    uvMin = {p.x / size.x, 1.0f - (p.y + p.height) / size.y};
    uvMax = {(p.x + p.width) / size.x, 1.0f - p.y / size.y};
    if (preserveAspect_ && p.width > 0.0f && p.height > 0.0f) {
      const glm::vec2 box = r.size();
      // The smaller ratio fits both sides: a 50x50 sprite in a 200x100 box gets min(4, 2) = 2 and
      // is drawn 100x100.
      const float scale = std::min(box.x / p.width, box.y / p.height);
      const glm::vec2 fitted(p.width * scale, p.height * scale);
      const glm::vec2 c = r.center();
      r = {c - fitted * 0.5f, c + fitted * 0.5f};
    }
  }
  const auto at = [&localToScreen](float x, float y) {
    return glm::vec2(localToScreen * glm::vec4(x, y, 0.0f, 1.0f));
  };
  UiQuad quad;
  // Bottom corners take uvMax.y because v grows downwards while local y grows upwards.
  quad.corners[0] = {at(r.min.x, r.min.y), {uvMin.x, uvMax.y}};
  quad.corners[1] = {at(r.max.x, r.min.y), {uvMax.x, uvMax.y}};
  quad.corners[2] = {at(r.max.x, r.max.y), {uvMax.x, uvMin.y}};
  quad.corners[3] = {at(r.min.x, r.max.y), {uvMin.x, uvMin.y}};
  quad.color = color;
  out.add(this, texture, quad);
}

}  // namespace engine
