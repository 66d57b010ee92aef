#pragma once
// RectTransform: the layout of a UI element inside its parent's rectangle. Anchors (fractions of the
// parent's rectangle) give the anchored area; the size delta adds to its size; the anchored position
// places the pivot relative to the anchors' reference point. Sizes and positions are canvas units
// (reference pixels).
//
// The object's Transform stays the truth for placement: the local position is kept equal to the
// anchored position plus the anchor reference point, so tweens of position move the element, and a
// parent that changes size (a new screen size) keeps children on their anchors. Local rotation and
// scale turn and scale the element around its pivot, which is the origin of its local space.

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Canvas;
class SceneObject;

// An axis-aligned rectangle.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The local point under a screen point for a local-to-screen matrix; nothing when the matrix
// flattens the plane (a scale of zero).
std::optional<glm::vec2> screenToLocal(const glm::mat4& localToScreen, glm::vec2 screen);
// The matrix one UI object adds: its transform's local matrix with its RectTransform's visual scale.
glm::mat4 uiLocalMatrix(const SceneObject& object);

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(glm::vec2 a);
  void setAnchorMax(glm::vec2 a);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return pivot_; }
  void setPivot(glm::vec2 p);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(glm::vec2 d);
  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 p);
  // Fixed-size layout in one call: both anchors at `anchor`, the pivot, the position and the size.
  void place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
  // Stretches over the whole parent (anchors 0..1, no size delta, centred).
  void stretch();

  // The rectangle's size in canvas units: the anchored area of the parent plus the size delta.
  glm::vec2 size() const;
  // Sets the size delta so that size() becomes `size` with the current anchors.
  void setSize(glm::vec2 size);
  // The rectangle in local space (origin at the pivot).
  UiRect localRect() const;

  // Local space (canvas units, origin at the pivot) to screen pixels, through every transform up to
  // the canvas; identity (with an error logged) when there is no canvas above.
  glm::mat4 localToScreen() const;
  // The four corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec2, 4> screenCorners() const;
  // The axis-aligned bounds of the corners.
  UiRect screenBounds() const;
  // Whether a screen point lies on the element (rotation and scale included).
  bool containsScreenPoint(glm::vec2 screen) const;

  // A scale that only the look applies (a button's pressed scale): it multiplies the transform's
  // local scale in drawing and hit testing and never touches the transform.
  float visualScale() const { return visualScale_; }
  void setVisualScale(float s) { visualScale_ = s; }

  // Re-applies the anchored position to the transform for the parent's current size (the canvas's
  // layout pass calls this top down each frame).
  void applyLayout();

  // The parent's rectangle in its local space: a RectTransform's rect, a Canvas's rect, or an empty
  // rectangle at the parent's origin.
  UiRect parentRect() const;
  Canvas* canvas() const;

 private:
  glm::vec2 anchorReference() const;
  // Takes over a local position that someone else wrote since the last layout.
  void adoptTransform() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  mutable glm::vec2 written_{0.0f};  // the local position this component last wrote
  float visualScale_ = 1.0f;
};

}  // namespace engine
