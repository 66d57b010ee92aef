#pragma once
// ShapeLayout: lays the screens out for the shape of the window. On a portrait canvas (taller than
// wide) the controls sit in a bar across the top and the board below it; on a landscape one the
// bar becomes a column at the left, the gear and the hints and the win card keep to a column at the
// right, and the board takes the whole height between them. Each element it is given has one
// placement for either shape, applied whenever the window turns; the board keeps clear of the
// margins of the shape in use. Put it on the canvas's object.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
}

namespace scenes {

class ShapeLayout final : public engine::Component {
 public:
  // Where an element goes in its parent, as a RectTransform takes it.
  struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
  };
  // A fixed-size element at an anchor point of its parent, its pivot on the point (centred: 0.5, 0.5).
  static Placement at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));

  // The canvas units along each edge of the canvas that the board keeps clear of.
  struct Margins {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
  };
  Margins portraitMargins;
  Margins landscapeMargins;

  // Places `rect` by `portrait` or `landscape` from now on, whichever the canvas's shape asks for.
  void add(engine::RectTransform& rect, const Placement& portrait, const Placement& landscape);
  // Runs `apply` with the shape (true: landscape) now and whenever the window turns: for what a
  // placement does not cover (a picture drawn for the shape, a font size).
  void whenTurned(std::function<void(bool landscape)> apply);

  // The canvas is wider than tall.
  bool landscape() const { return landscape_; }
  const Margins& boardMargins() const { return landscape_ ? landscapeMargins : portraitMargins; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  struct Entry {
    engine::Ref<engine::RectTransform> rect;
    Placement portrait;
    Placement landscape;
  };
  void apply();

  std::vector<Entry> entries_;
  std::vector<std::function<void(bool)>> turned_;
  bool landscape_ = false;
  bool applied_ = false;
};

}  // namespace scenes
