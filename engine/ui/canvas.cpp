/*
 * Fits a UI tree to the screen: refresh() reads the screen size and safe area from the engine,
 * derives one uniform scale, centres the canvas's transform on the safe area and then lays out its
 * descendants. rect() and localToScreen() work from the scale and safe area stored by the last
 * refresh, so a changed setting has no effect on them until the next one. Enabling registers the
 * canvas with the UI; disabling removes it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace engine {

void Canvas::setReferenceResolution(glm::vec2 r) {
  // refresh() divides the screen size by both axes.
  if (r.x <= 0.0f || r.y <= 0.0f) {
    log::error("Canvas reference resolution must be positive in both axes; keeping the old one", &sceneObject());
    return;
  }
  referenceResolution_ = r;
}

void Canvas::setMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

UiRect Canvas::rect() const {
  const glm::vec2 half = safeArea_.size() / (2.0f * scaleFactor_);
  return {-half, half};
}

void Canvas::refresh() {
  const glm::vec2 screen(engine().screenSize());
  // A minimised window reports no size: keep the last layout rather than dividing by zero.
  if (screen.x > 0.0f && screen.y > 0.0f) {
    const glm::vec2 ratio = screen / referenceResolution_;
    if (screenMatch_ == ScreenMatch::Expand) {
      scaleFactor_ = std::min(ratio.x, ratio.y);
    } else if (screenMatch_ == ScreenMatch::ShorterSide) {
      const float referenceShort = std::min(referenceResolution_.x, referenceResolution_.y);
      const float referenceLong = std::max(referenceResolution_.x, referenceResolution_.y);
      // With a 1080 x 1920 reference, a 1536 x 2048 screen gives min(1.42, 1.07) = 1.07, in either
      // orientation.
      scaleFactor_ = std::min(std::min(screen.x, screen.y) / referenceShort, std::max(screen.x, screen.y) / referenceLong);
    } else {
      const float logWidth = std::log2(ratio.x);
      const float logHeight = std::log2(ratio.y);
      // Blending logs makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a plain
      // average gives 1.25.
      scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * match_);
    }
    const glm::ivec4 area = engine().safeArea();
    glm::vec2 lo(area.x, area.y);
    glm::vec2 hi = lo + glm::vec2(area.z, area.w);
    lo = glm::clamp(lo, glm::vec2(0.0f), screen);
    hi = glm::clamp(hi, glm::vec2(0.0f), screen);
    // An area that is empty once clamped to the screen falls back to the whole screen, so rect()
    // keeps a size.
    if (hi.x <= lo.x || hi.y <= lo.y) {
      lo = glm::vec2(0.0f);
      hi = screen;
    }
    safeArea_ = {lo, hi};
  }
  Transform& t = transform();
  t.setLocalPosition(glm::vec3(safeArea_.center(), 0.0f));
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.setLocalScale(glm::vec3(scaleFactor_, scaleFactor_, 1.0f));

  // Parents first, so every child is anchored in its parent's current rectangle.
  const std::function<void(Transform&)> layout = [&layout](Transform& node) {
    for (Transform* child : node.children()) {
      if (auto* rt = child->sceneObject().getComponent<RectTransform>()) rt->applyLayout();
      // Descends even through nodes without a RectTransform, so elements below them are still laid
      // out.
      layout(*child);
    }
  };
  layout(t);
}

glm::mat4 Canvas::localToScreen() const {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(safeArea_.center(), 0.0f));
  return glm::scale(m, glm::vec3(scaleFactor_, scaleFactor_, 1.0f));
}

void Canvas::onEnable() {
  if (transform().parent())
    log::warning("a Canvas places its own transform in screen pixels: put it on a root object", &sceneObject());
  engine().ui().addCanvas(*this);
  refresh();
}

void Canvas::onDisable() { engine().ui().removeCanvas(*this); }

}  // namespace engine
