#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

// A piece in front of a camera, and a button drawn over the piece's pixel.
struct PieceUnderButton : ui_testing::UiFixture {
  PieceUnderButton() {
    engine::SceneObject& cam = t.scene().createObject("camera");
    cam.transform().setPosition({0, 10, 0});
    cam.transform().setEulerAngles({90, 0, 0});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.setMain(true);
    piece = &t.scene().createObject("piece");
    piece->addComponent<engine::BoxCollider>();
    selectable = &piece->addComponent<engine::FingerSelectable>();
    selectable->onSelected.push_back([this](const engine::Finger&) { ++selections; });
    at = glm::vec2(camera.worldToScreenPoint(piece->transform().position()));

    // The button in canvas units: the screen is the reference resolution, so one unit is one pixel.
    button = &element("Button", {0, 0}, at, {200, 200});
    button->addComponent<engine::Image>();
    button->addComponent<engine::Button>().onClick().add([this] { ++clicks; });
    t.frame();
  }

  engine::SceneObject* piece = nullptr;
  engine::FingerSelectable* selectable = nullptr;
  engine::SceneObject* button = nullptr;
  glm::vec2 at{0.0f};
  int selections = 0;
  int clicks = 0;
};

TEST(UiInput, AFingerThatStartsOnAButtonNeverReachesTheGame) {
  PieceUnderButton f;
  f.down(f.at);
  f.t.frame();
  ASSERT_EQ(f.t.engine.input().allFingers().size(), 1u);
  EXPECT_TRUE(f.t.engine.input().allFingers()[0].startedOverUi);
  EXPECT_FALSE(f.selectable->isSelected());
  f.up(f.at);
  f.t.frame();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.selections, 0);

  // Without the button the same tap picks the piece: the piece is really under the finger.
  f.button->setActive(false);
  f.down(f.at);
  f.t.frame();
  EXPECT_EQ(f.selections, 1);
}

TEST(UiInput, AClickThatHidesItsButtonInTheSameFrameStillKeepsTheFingerFromTheGame) {
  PieceUnderButton f;
  f.button->getComponent<engine::Button>()->onClick().add([&f] { f.button->setActive(false); });
  // A quick tap inside one frame: the game sees the down after the click has hidden the button.
  f.down(f.at);
  f.up(f.at);
  f.t.frame();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.selections, 0);
}

}  // namespace
