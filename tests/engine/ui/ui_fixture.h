#pragma once
// A headless engine with one canvas, and fingers that tap through the real input path.

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace ui_testing {

struct UiFixture {
  explicit UiFixture(glm::ivec2 screen = {1080, 1920}) : t(PICSTACK_DATA_DIR) {
    t.backend.setScreenSize(screen);
    canvasObject = &t.scene().createObject("Canvas");
    canvas = &canvasObject->addComponent<engine::Canvas>();
  }

  // A child element with a fixed-size rectangle.
  engine::SceneObject& element(const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               engine::Transform* parent = nullptr) {
    engine::SceneObject& o = t.scene().createObject(name, parent ? parent : &canvasObject->transform());
    o.addComponent<engine::RectTransform>().place(anchor, {0.5f, 0.5f}, position, size);
    return o;
  }

  void push(engine::PointerEvent::Type type, glm::vec2 at, int finger = 0) { t.backend.push({type, finger, at}); }
  void down(glm::vec2 at, int finger = 0) { push(engine::PointerEvent::Type::Down, at, finger); }
  void move(glm::vec2 at, int finger = 0) { push(engine::PointerEvent::Type::Move, at, finger); }
  void up(glm::vec2 at, int finger = 0) { push(engine::PointerEvent::Type::Up, at, finger); }
  // Down in one frame, up in the next.
  void tap(glm::vec2 at) {
    down(at);
    t.frame();
    up(at);
    t.frame();
  }

  testing_support::TestEngine t;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_testing
