#pragma once
// A scene like the game's: a main orthographic camera tilted down at a board on a portrait screen,
// and helpers to put selectable boxes on it and find their pixels.

#include <string>

#include "engine/camera/camera.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace input_testing {

struct BoardScene {
  BoardScene() {
    engine::SceneObject& object = t.scene().createObject("camera");
    object.transform().setPosition({4.5f, 14.0f, -4.0f});
    object.transform().setEulerAngles({60, 0, 0});
    camera = &object.addComponent<engine::Camera>();
    camera->orthographicSize = 8.0f;
    camera->setMain(true);
  }

  engine::SceneObject& piece(const std::string& name, glm::vec3 position) {
    engine::SceneObject& object = t.scene().createObject(name);
    object.transform().setPosition(position);
    object.addComponent<engine::BoxCollider>();
    object.addComponent<engine::FingerSelectable>();
    return object;
  }
  glm::vec2 pixelOf(glm::vec3 world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  glm::vec2 pixelOf(const engine::SceneObject& object) const { return pixelOf(object.transform().position()); }
  engine::Input& input() { return t.engine.input(); }

  testing_support::TestEngine t;
  engine::Camera* camera = nullptr;
};

}  // namespace input_testing
