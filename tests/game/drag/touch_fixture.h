#pragma once
// The real game scene, headless, with what answers a touch found in it: the board and drag managers,
// the highlight, the idle hint and the progress counter, and the screen points a finger presses.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/backend/headless/finger_script.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/drag/DropHighlight.h"
#include "game/drag/IdleHint.h"
#include "game/screens/LevelProgress.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/level_data_folder.h"

namespace touch_testing {

using engine::FingerScript;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::DragTutorial;
using tq::vorn::game::DropHighlight;
using tq::vorn::game::IdleHint;
using tq::vorn::game::LevelProgress;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr glm::vec3 kCellCentre{0.5f, 0.0f, 0.5f};
// Frames of a release's flight (0.2 s).
constexpr int kFlightFrames = 12;

class TouchScene {
 public:
  // The game scene on the stored level and tutorial flag, with level files of the test's own (none:
  // data/'s), after the frame that builds the level.
  TouchScene(int level, int tutorial, const std::map<int, std::string>& levels = {})
      : data_(levels.empty() ? std::nullopt : std::make_optional<testing_support::LevelDataFolder>(PICSTACK_DATA_DIR, levels)),
        f_(data_ ? data_->path() : std::filesystem::path(PICSTACK_DATA_DIR), level, tutorial) {
    board = f_.t.scene().findObjectOfType<DragLevelManager>();
    // A test's own level shows a few stacks; the game would refuse one it cannot win.
    if (board && !levels.empty()) board->_buildUnwinnableLevels = true;
    f_.t.frame();
    drag = f_.t.scene().findObjectOfType<DragManager>();
    this->tutorial = f_.t.scene().findObjectOfType<DragTutorial>();
    highlight = f_.t.scene().findObjectOfType<DropHighlight>();
    hint = f_.t.scene().findObjectOfType<IdleHint>();
    progress = f_.t.scene().findObjectOfType<LevelProgress>();
    camera = f_.t.engine.cameras().main();
  }

  bool ready() const { return board && drag && tutorial && highlight && hint && progress && camera; }

  engine::Engine& engine() { return f_.t.engine; }
  engine::HeadlessBackend& backend() { return f_.t.backend; }
  void frames(int n) { f_.t.frames(n); }
  void frame() { f_.t.frame(); }

  Piece* stack(std::size_t i) const {
    return i < board->_parentPiecesTutorial.size() ? board->_parentPiecesTutorial[i].get() : nullptr;
  }
  Slot* cell(int target) const { return board->SlotOfTarget(target).get(); }
  Slot* spawn(std::size_t k) const { return k < board->_SpawnSlots.size() ? board->_SpawnSlots[k].get() : nullptr; }
  Slot* ownCell(const Piece& piece) const { return board->SlotOfId(piece.SlotId).get(); }

  glm::vec2 screenOf(const glm::vec3& world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
  // The middle of a slot's cell on screen: where a finger takes the stack standing there.
  glm::vec2 centreOf(const Slot& slot) const { return screenOf(slot.transform().position() + kCellCentre); }
  // The middle of a control of the screens, found by its object's name.
  glm::vec2 control(const char* name) {
    const engine::SceneObject* object = f_.t.scene().find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->getComponent<engine::RectTransform>()->screenBounds().center() : glm::vec2(0.0f);
  }
  engine::SceneObject* find(const char* name) { return f_.t.scene().find(name); }

  DragLevelManager* board = nullptr;
  DragManager* drag = nullptr;
  DragTutorial* tutorial = nullptr;
  DropHighlight* highlight = nullptr;
  IdleHint* hint = nullptr;
  LevelProgress* progress = nullptr;
  engine::Camera* camera = nullptr;

 private:
  std::optional<testing_support::LevelDataFolder> data_;
  testing_support::GameSceneFixture f_;
};

}  // namespace touch_testing
