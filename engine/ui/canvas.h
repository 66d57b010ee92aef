#pragma once
// Canvas: the root of a screen UI. It scales a portrait reference resolution to the screen and keeps
// its rectangle inside the safe area. Put it on a root scene object; UI elements are its descendants,
// each with a RectTransform and at most one Graphic.
//
// The canvas places its own transform: its position is the centre of the safe area in screen pixels
// and its scale is the scale factor, so world space under a canvas is screen pixels and a child's
// local units are canvas units (reference pixels).

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(glm::vec2 r);
  // How the reference resolution meets the screen. MatchWidthOrHeight: by matchWidthOrHeight() below.
  // Expand: the whole reference rectangle fits on the screen, as large as it can (the smaller of the
  // two ratios), so every screen laid out inside it stays whole at any aspect.
  // ShorterSide: the reference turns with the screen (its shorter side along the screen's shorter
  // one) and then fits whole as Expand does: the UI keeps the same size when a phone turns to
  // landscape, scaling with the shorter side, unless the screen is squarer than the reference, when
  // its longer side decides. The canvas is then at least the reference in both orientations.
  enum class ScreenMatch { MatchWidthOrHeight, Expand, ShorterSide };
  ScreenMatch screenMatch() const { return screenMatch_; }
  void setScreenMatch(ScreenMatch mode) { screenMatch_ = mode; }
  // 0 matches the width, 1 the height, values between blend the two (on a log scale).
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);
  // Canvases with a higher order are drawn over, and hit before, lower ones.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  // The canvas's rectangle in canvas units, centred on its origin (the safe area divided by the scale).
  UiRect rect() const;
  // The safe area in screen pixels.
  UiRect safeArea() const { return safeArea_; }

  // Reads the screen size and safe area from the backend, recomputes the scale, places the transform
  // and lays out every element top down. The UI runs it before input and before drawing.
  void refresh();

  // Local space (canvas units, origin at the centre of the safe area) to screen pixels.
  glm::mat4 localToScreen() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  glm::vec2 referenceResolution_{1080.0f, 1920.0f};
  ScreenMatch screenMatch_ = ScreenMatch::MatchWidthOrHeight;
  float match_ = 0.5f;
  int sortOrder_ = 0;
  float scaleFactor_ = 1.0f;
  UiRect safeArea_;
  bool registered_ = false;
};

}  // namespace engine
