/*
 * Computes where a UI element sits and converts between its local space and the screen. Two values
 * describe the placement, the anchored position and the Transform's local position, and written_
 * tells which one changed last. Setters first adopt an outside write to the Transform, then change
 * their field and call applyLayout to write the position back. Rectangles are not stored: each
 * query works them out from the parent's rectangle, which may recurse up to the canvas.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

std::optional<glm::vec2> screenToLocal(const glm::mat4& m, glm::vec2 screen) {
  // UI elements only turn about z, so the plane's 2D affine part is all that matters; a zero z scale
  // (a uniform scale-in from zero) must not make the whole matrix singular.
  const glm::vec2 a(m[0]);
  const glm::vec2 b(m[1]);
  const glm::vec2 t(m[3]);
  // Solves a * x + b * y = screen - t by Cramer's rule. With a scale of 2 and an offset of (10,
  // 20), screen (14, 26) gives d = (4, 6), det = 4 and the local point (2, 3).
  const float det = a.x * b.y - a.y * b.x;
  if (std::abs(det) < 1e-9f) return std::nullopt;
  const glm::vec2 d = screen - t;
  return glm::vec2((d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det);
}

glm::mat4 uiLocalMatrix(const SceneObject& object) {
  const glm::mat4 local = object.transform().localMatrix();
  const RectTransform* rt = object.getComponent<RectTransform>();
  if (!rt || rt->visualScale() == 1.0f) return local;
  const float s = rt->visualScale();
  // The scale is applied on the right, so it acts in local space around the pivot and leaves the
  // element's position alone.
  return glm::scale(local, glm::vec3(s, s, 1.0f));
}

void RectTransform::setAnchorMin(glm::vec2 a) { setAnchors(a, anchorMax_); }
void RectTransform::setAnchorMax(glm::vec2 a) { setAnchors(anchorMin_, a); }

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  // Must run before the anchors change: an outside move is converted with the old reference point,
  // and the new anchors then apply to that offset.
  adoptTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  applyLayout();
}

void RectTransform::setPivot(glm::vec2 p) {
  adoptTransform();
  pivot_ = p;
  applyLayout();
}

void RectTransform::setSizeDelta(glm::vec2 d) {
  adoptTransform();
  sizeDelta_ = d;
  applyLayout();
}

glm::vec2 RectTransform::anchoredPosition() const {
  adoptTransform();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
  anchoredPosition_ = p;
  // Marks the Transform's present position as already seen. Otherwise the adoptTransform inside
  // applyLayout could take it for an outside move and overwrite the position just set.
  written_ = glm::vec2(transform().localPosition());
  applyLayout();
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  setAnchoredPosition(position);
}

void RectTransform::stretch() {
  anchorMin_ = glm::vec2(0.0f);
  anchorMax_ = glm::vec2(1.0f);
  pivot_ = glm::vec2(0.5f);
  sizeDelta_ = glm::vec2(0.0f);
  setAnchoredPosition(glm::vec2(0.0f));
}

// A parent 200 wide with anchors 0 and 1 and a size delta of -20 gives 180; with equal anchors the
// parent's size drops out and the delta is the size.
glm::vec2 RectTransform::size() const { return parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_; }

void RectTransform::setSize(glm::vec2 size) { setSizeDelta(size - parentRect().size() * (anchorMax_ - anchorMin_)); }

UiRect RectTransform::localRect() const {
  const glm::vec2 s = size();
  const glm::vec2 min = -pivot_ * s;
  return {min, min + s};
}

glm::mat4 RectTransform::localToScreen() const {
  glm::mat4 m = uiLocalMatrix(sceneObject());
  for (const Transform* p = transform().parent(); p; p = p->parent()) {
    // The canvas's matrix ends the chain, so the local matrix of the canvas object itself is not
    // multiplied in. The search starts at the parent, not at this object.
    if (const Canvas* c = p->sceneObject().getComponent<Canvas>()) return c->localToScreen() * m;
    m = uiLocalMatrix(p->sceneObject()) * m;
  }
  log::error("UI element '" + sceneObject().name() + "' is not under a Canvas: put it below an object with a Canvas",
             &sceneObject());
  return glm::mat4(1.0f);
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
  const glm::mat4 m = localToScreen();
  const UiRect r = localRect();
  const auto at = [&m](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.min.x, r.min.y), at(r.max.x, r.min.y), at(r.max.x, r.max.y), at(r.min.x, r.max.y)};
}

UiRect RectTransform::screenBounds() const {
  const auto corners = screenCorners();
  UiRect b{corners[0], corners[0]};
  // All four corners are needed, since after a rotation any of them can be the extreme one.
  for (const glm::vec2& c : corners) {
    b.min = glm::min(b.min, c);
    b.max = glm::max(b.max, c);
  }
  return b;
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
  const auto local = screenToLocal(localToScreen(), screen);
  return local && localRect().contains(*local);
}

void RectTransform::applyLayout() {
  adoptTransform();
  const glm::vec2 p = anchorReference() + anchoredPosition_;
  const glm::vec3 current = transform().localPosition();
  // Only x and y belong to the layout; z is kept as found.
  transform().setLocalPosition(glm::vec3(p, current.z));
  written_ = p;
}

UiRect RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  if (!parent) return {};
  const SceneObject& o = parent->sceneObject();
  if (const auto* rt = o.getComponent<RectTransform>()) return rt->localRect();
  if (const auto* c = o.getComponent<Canvas>()) return c->rect();
  return {};
}

Canvas* RectTransform::canvas() const { return sceneObject().getComponentInParent<Canvas>(); }

glm::vec2 RectTransform::anchorReference() const {
  const UiRect pr = parentRect();
  const glm::vec2 lo = pr.min + anchorMin_ * pr.size();
  const glm::vec2 hi = pr.min + anchorMax_ * pr.size();
  // With a parent from 0 to 200 and anchors 0.25 and 0.75, the area runs from 50 to 150, and a
  // pivot of 0.5 puts the reference at 100.
  return lo + (hi - lo) * pivot_;
}

void RectTransform::adoptTransform() const {
  const glm::vec2 local(transform().localPosition());
  // Exact comparison is intended: an untouched position is still the very value stored in
  // written_. This also keeps a parent resize from being read as a move, so the anchored position
  // survives it.
  if (local == written_) return;
  anchoredPosition_ = local - anchorReference();
  written_ = local;
}

}  // namespace engine
