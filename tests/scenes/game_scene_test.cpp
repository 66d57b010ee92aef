// The game scene as built from the repository's data: the wiring the board and drag code rely on.

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/input/finger_selectable.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

// Each test gets a fresh scene on level 0. Members are built in declaration order, so the log sink
// is listening before the scene starts to load and outlives it at teardown. Moving it below the
// scene would lose whatever is logged while loading.
struct LevelZero : ::testing::Test {
  engine::CaptureSink log{true};
  testing_support::GameSceneFixture f{PICSTACK_DATA_DIR, 0, 1};
  DragLevelManager* board = nullptr;
  DragManager* drag = nullptr;

  // The lookups come after one frame because the board fills itself in during that frame. A fatal
  // assertion here makes gtest skip the test body, which is why the tests use both pointers
  // unchecked.
  void SetUp() override {
    f.t.frame();  // the board builds level 0 before this frame
    board = f.t.scene().findObjectOfType<DragLevelManager>();
    drag = f.t.scene().findObjectOfType<DragManager>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(drag, nullptr);
  }
};

TEST_F(LevelZero, BuildsTheBoardWithPicturesOnEveryRenderer) {
  EXPECT_EQ(board->_rows, 6);
  EXPECT_EQ(board->_columns, 5);
  ASSERT_EQ(board->_SpawnSlots.size(), 3u);
  ASSERT_EQ(board->_sprites.size(), 20u);
  ASSERT_EQ(board->_dummysprites.size(), 20u);
  // Level 0 shows the sprite at index 0. The comparisons below are by texture identity, so a
  // second copy of the same image would fail them.
  const auto picture = board->_sprites[0]->texture();

  const Slot* boardSlot = board->_slots[0][0].get();
  ASSERT_NE(boardSlot, nullptr);
  EXPECT_EQ(boardSlot->sceneObject().layer(), DragManager::kSlotLayer);
  ASSERT_TRUE(boardSlot->_meshRenderer);
  const engine::Material* slotMaterial = boardSlot->_meshRenderer->drawnMaterial();
  ASSERT_NE(slotMaterial, nullptr);
  // One texture per picture, shared by every renderer that shows it.
  EXPECT_EQ(slotMaterial->mainTexture(), picture);
  // 640 by 768 reduces to 5:6, the same proportion as the 5 columns and 6 rows expected above.
  EXPECT_EQ(slotMaterial->vector(engine::Material::kImageRatio), glm::vec4(640, 768, 0, 0));

  for (const auto& spawn : board->_SpawnSlots) {
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->sceneObject().layer(), DragManager::kSlotLayer);
    const Piece* piece = spawn->piece.get();
    ASSERT_NE(piece, nullptr) << "every spawn slot gets a stack on level 0";
    const engine::SceneObject* model = piece->ShownModel();
    ASSERT_NE(model, nullptr);
    const auto* renderer = model->getComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->hasOwnMaterial()) << "a piece's picture part lives on its own material";
    EXPECT_EQ(renderer->drawnMaterial()->mainTexture(), picture);
    // Only the presence of the offset is checked here, not its value.
    EXPECT_TRUE(renderer->drawnMaterial()->hasVector(engine::Material::kTextureOffset));
    // Models of different pieces never share a material instance.
    EXPECT_NE(renderer->drawnMaterial(), slotMaterial);
  }
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // messages themselves.
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(LevelZero, AFingerOnADealtStackSelectsItAndItsFollowerKeepsItOnTheBoard) {
  f.t.frames(30);  // the dealt stacks grow into place
  const engine::Camera* camera = f.t.engine.cameras().main();
  ASSERT_NE(camera, nullptr);
  for (const auto& spawn : board->_SpawnSlots) {
    const Piece* piece = spawn->piece.get();
    ASSERT_NE(piece, nullptr);
    // A slot's position is the corner of its cell, so half a unit along x and z aims the finger at
    // the middle of the stack.
    const glm::vec3 screen = camera->worldToScreenPoint(spawn->transform().position() + glm::vec3(0.5f, 0.0f, 0.5f));
    // Compared by address: hitting a neighbouring stack's selectable fails too.
    EXPECT_EQ(f.t.engine.input().selectableAt({screen.x, screen.y}), piece->_selectableByFinger.get());
    const auto& depth = piece->_dragTranslateAlong->screenDepth;
    EXPECT_EQ(depth.mode, engine::ScreenDepth::Mode::HeightIntersection);
    EXPECT_EQ(depth.distance, 0.0f);
  }
}

TEST_F(LevelZero, TheTutorialPathRunsFromTheFirstStacksSpawnSlotToItsOwnCell) {
  ASSERT_FALSE(board->_parentPiecesTutorial.empty());
  const Piece* first = board->_parentPiecesTutorial[0].get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->slot);
  ASSERT_TRUE(drag->_splineController);
  const engine::SplinePath* path = drag->_splineController->path().get();
  ASSERT_NE(path, nullptr);
  const Slot* own = board->SlotOfTarget(0).get();
  ASSERT_NE(own, nullptr);
  // A piece's slot is where it stands now, here on the spawn row, while its SlotId names the cell
  // it belongs to. The path has to join the two.
  EXPECT_EQ(own->SlotId, first->SlotId);
  // Both ends are compared without tolerance, so the path must return its end points exactly at 0
  // and 1.
  EXPECT_EQ(path->pointAt(0.0f), first->slot->transform().position());
  EXPECT_EQ(path->pointAt(1.0f), own->transform().position());
  // The hand rides on the follower and waits hidden.
  ASSERT_TRUE(drag->tut_Hand);
  EXPECT_EQ(drag->tut_Hand->transform().parent(), &drag->_splineController->transform());
  EXPECT_FALSE(drag->tut_Hand->sceneObject().activeSelf());
}

}  // namespace

namespace {

// Without its data folder the scene still builds and runs: what is missing is logged, not fatal.
TEST(GameSceneWithoutData, LogsWhatIsMissingAndKeepsRunning) {
  // Listening before the scene is built, since loading can already log the missing picture.
  engine::CaptureSink log;
  testing_support::GameSceneFixture f("/nonexistent/picstack-data", 0, 0);
  // Running on is itself part of the check: a crash or an uncaught exception in these 120 frames
  // fails the test.
  f.t.frames(120);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Level_00.jpg"));
  EXPECT_NE(f.t.scene().findObjectOfType<tq::vorn::game::DragLevelManager>(), nullptr);
}

}  // namespace
