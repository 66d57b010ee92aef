// Restarting the level while a finger holds a stack, or while the tutorial demonstration runs: no
// crash, and the new level can be played with a finger (through the real drag manager).

#include "engine/backend/headless/finger_script.h"
#include "engine/input/input.h"
#include "engine/input/touch_input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "tests/game/board/board_fixture.h"

namespace board_test {
namespace {

struct PlayWorld {
  explicit PlayWorld(int tutorial) : w(makeData()) {
    w.model->Tutorial(tutorial);
    engine::Scene& scene = w.te.scene();
    engine::SceneObject& inputObject = scene.createObject("TouchInput");
    touchInput = &inputObject.addComponent<engine::TouchInput>();

    engine::SceneObject& dragObject = scene.createObject("Drag");
    dragObject.setActive(false);
    drag = &dragObject.addComponent<DragManager>();
    drag->dragLevelManager = w.board;
    drag->audioSource = w.audio;
    drag->pop1Sound = {"Pop1", "Sounds/Pop1.wav"};
    drag->pop2Sound = {"Pop2", "Sounds/Pop2.wav"};
    drag->_touchInput = touchInput;
    dragObject.addComponent<DragTutorial>().dragManager = drag;
    engine::SceneObject& path = scene.createObject("Path");
    path.addComponent<engine::SplinePath>().setPoints({{1, 0, -1}, {1, 0, 0}, {1, 0, 1}});
    engine::SceneObject& follower = scene.createObject("Follower");
    drag->_splineController = &follower.addComponent<engine::SplineFollower>();
    drag->_splineController->setPath(path.getComponent<engine::SplinePath>());
    engine::SceneObject& hand = scene.createObject("Hand", &follower.transform());
    hand.setActive(false);
    drag->tut_Hand = &hand.addComponent<engine::SpriteRenderer>();
    drag->tut_Hand_Up = picture("HandUp", 4, 4);
    drag->tut_Hand_Down = picture("HandDown", 4, 4);
    engine::SceneObject& hint1 = scene.createObject("Hint1");
    hint1.setActive(false);
    engine::SceneObject& hint2 = scene.createObject("Hint2");
    hint2.setActive(false);
    drag->TutorialImage = hint1;
    drag->TutorialImage2 = hint2;
    drag->InjectModel(w.model);
    drag->InjectMediator(w.mediator);
  }

  TempDataFolder& makeData() {
    data.level(0, kFiveStacks);
    data.write("LevelDatas/Camera.json", kCameraFile);
    return data;
  }

  void start() {
    drag->sceneObject().setActive(true);
    w.start();
  }

  // The restart as the game manager hands it down: the board first, then the drag manager.
  void restart() {
    w.board->Receive(EventRestartLevel());
    drag->Receive(EventRestartLevel());
  }

  glm::vec2 screenOf(glm::vec3 cellCorner) const {
    const glm::vec3 s = w.camera->worldToScreenPoint(cellCorner + glm::vec3(0.5f, 1.0f, 0.5f));
    return {s.x, s.y};
  }

  // Drags the stack dealt on spawn slot 0 onto its own cell (1, 1), as a player does.
  void playFirstStack() {
    const glm::vec2 from = screenOf({1, 0, -1});
    const glm::vec2 to = screenOf({1, 0, 1});
    w.te.backend.play(engine::FingerScript().down(from).hold(2).dragTo(to, 20).hold(2).up());
    w.te.frames(60);
  }

  TempDataFolder data;
  BoardWorld w;
  DragManager* drag = nullptr;
  engine::TouchInput* touchInput = nullptr;
};

TEST(RestartDuringPlay, RestartWhileAStackIsHeldLeavesAPlayableLevel) {
  PlayWorld p(1);
  p.start();
  p.w.te.frames(30);
  const engine::Ref<Piece> held = p.w.board->_parentPiecesTutorial[0];
  // The finger picks the first stack up and keeps holding it while the level restarts.
  p.w.te.backend.play(engine::FingerScript().down(p.screenOf({1, 0, -1})).dragTo(p.screenOf({2, 0, 0}), 10).hold(30).up());
  p.w.te.frames(8);
  ASSERT_TRUE(p.drag->isTouching());
  p.restart();
  p.w.te.frames(60);
  EXPECT_FALSE(held);
  EXPECT_FALSE(p.drag->isTouching());

  p.w.te.frames(30);
  p.playFirstStack();
  Piece& first = *p.w.board->_parentPiecesTutorial[0];
  EXPECT_EQ(first.slot.get(), p.w.board->_slots[0][0].get());
  EXPECT_EQ(p.w.board->_slots[0][0]->piece.get(), &first);
  EXPECT_EQ(p.w.board->_SpawnSlots[0]->piece.get(), p.w.board->_parentPiecesTutorial[3].get());
}

// Clearing the level kills the demonstration's timed steps along with every other tween, so the drag
// manager ends the demonstration on a restart: the hand goes and finger input comes back at once.
TEST(RestartDuringPlay, RestartDuringTheTutorialDemonstrationLeavesAPlayableLevel) {
  PlayWorld p(0);
  p.start();
  // The demonstration drags its stack from about 2.4 s to 4.9 s; restart in the middle of it.
  p.w.te.frames(180);
  ASSERT_FALSE(p.touchInput->enabled());
  p.restart();
  p.w.te.frames(120);
  EXPECT_TRUE(p.touchInput->enabled());
  EXPECT_FALSE(p.drag->tut_Hand->sceneObject().activeSelf());

  p.playFirstStack();
  Piece& first = *p.w.board->_parentPiecesTutorial[0];
  EXPECT_EQ(first.slot.get(), p.w.board->_slots[0][0].get());
}

}  // namespace
}  // namespace board_test
