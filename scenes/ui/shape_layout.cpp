/*
 * Keeps a list of rects with two placements each and a list of callbacks, and replays both lists
 * in full when the canvas changes between portrait and landscape or when something was registered
 * since the last pass.
 */
#include "scenes/ui/shape_layout.h"

#include "engine/core/check.h"
#include "engine/core/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

ShapeLayout::Placement ShapeLayout::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
  return {anchor, anchor, pivot, position, size};
}

// Only records the entry and clears applied_; the rect itself moves at the next onStart or
// onUpdate, even if the shape has not changed.
void ShapeLayout::add(engine::RectTransform& rect, const Placement& portrait, const Placement& landscape) {
  entries_.push_back({&rect, portrait, landscape});
  applied_ = false;
}

void ShapeLayout::whenTurned(std::function<void(bool landscape)> apply) {
  turned_.push_back(std::move(apply));
  applied_ = false;
}

void ShapeLayout::onStart() {
  PICSTACK_REPORT_IF(!sceneObject().getComponent<engine::Canvas>(), &sceneObject(),
                     "ShapeLayout needs a Canvas on its own object; the screens keep their portrait layout");
  onUpdate();
}

void ShapeLayout::onUpdate() {
  const engine::Canvas* canvas = sceneObject().getComponent<engine::Canvas>();
  if (!canvas) return;
  const glm::vec2 size = canvas->rect().size();
  // A square canvas counts as portrait: 1920 by 1080 gives true, 1080 by 1080 gives false.
  const bool landscape = size.x > size.y;
  // A resize that keeps the orientation stops here, so callbacks run per turn or new registration,
  // not per frame.
  if (applied_ && landscape == landscape_) return;
  landscape_ = landscape;
  apply();
}

void ShapeLayout::apply() {
  applied_ = true;
  for (const Entry& entry : entries_) {
    engine::RectTransform* rect = entry.rect.get();
    if (!rect) continue;
    const Placement& p = landscape_ ? entry.landscape : entry.portrait;
    rect->setAnchors(p.anchorMin, p.anchorMax);
    rect->setPivot(p.pivot);
    rect->setSizeDelta(p.size);
    rect->setAnchoredPosition(p.position);
  }
  // Runs after the rects are placed, with landscape_ already holding the new shape.
  for (const auto& apply : turned_) engine::guardedCall("a ShapeLayout change", &sceneObject(), [&] { apply(landscape_); });
  // Laid out now, so that input and drawing in this frame already see the new places.
  if (engine::Canvas* canvas = sceneObject().getComponent<engine::Canvas>()) canvas->refresh();
}

}  // namespace scenes
