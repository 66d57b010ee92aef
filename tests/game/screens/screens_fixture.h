#pragma once
// A headless engine with one canvas, a parent manager that records what reaches it, and taps that go
// through the real input path (pointer events at a control's screen rectangle).

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/BaseManager.h"
#include "framework/core/ClassName.h"
#include "tests/support/test_engine.h"

namespace screens_testing {

// Stands in for the UI manager: records the class of every event its children send up.
class RecordingManager final : public tq::vorn::framework::core::BaseManager {
 public:
  void Receive(const tq::vorn::framework::core::BaseEventArgs& e) override {
    received.push_back(tq::vorn::framework::core::ClassNameOf(e));
    if (onReceive) onReceive();
  }
  std::vector<std::string> received;
  std::function<void()> onReceive;
};

struct ScreensFixture {
  ScreensFixture() : t(PICSTACK_DATA_DIR) {
    canvasObject = &t.scene().createObject("Canvas");
    canvasObject->addComponent<engine::Canvas>();
    manager = &t.scene().createObject("Manager").addComponent<RecordingManager>();
  }

  engine::Scene& scene() { return t.scene(); }

  // A fixed-size element centred on its anchor point.
  engine::SceneObject& element(const char* name, glm::vec2 position, glm::vec2 size, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = scene().createObject(name, parent ? parent : &canvasObject->transform());
    o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return o;
  }
  engine::SceneObject& stretched(const char* name) {
    engine::SceneObject& o = scene().createObject(name, &canvasObject->transform());
    o.addComponent<engine::RectTransform>().stretch();
    return o;
  }
  // An image with a button on it.
  engine::Button& button(const char* name, glm::vec2 position, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = element(name, position, {160, 160}, parent);
    o.addComponent<engine::Image>();
    return o.addComponent<engine::Button>();
  }

  // Down in one frame, up in the next, at the centre of the object's rectangle on screen.
  void tap(const engine::SceneObject& object) {
    const glm::vec2 at = object.getComponent<engine::RectTransform>()->screenBounds().center();
    t.backend.push({engine::PointerEvent::Type::Down, 0, at});
    t.frame();
    t.backend.push({engine::PointerEvent::Type::Up, 0, at});
    t.frame();
  }
  void tap(const engine::Component& control) { tap(control.sceneObject()); }

  // Frames for a span of game time at 1/60 s a frame.
  void seconds(float s) { t.frames(static_cast<int>(s * 60.0f + 0.5f)); }

  testing_support::TestEngine t;
  engine::SceneObject* canvasObject = nullptr;
  RecordingManager* manager = nullptr;
};

}  // namespace screens_testing
