// The scene probe, which browser tests read the game through: where it says things are on screen is
// where the camera and the UI put them, top left counted from the top, and it sees a held stack.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/finger_script.h"
#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "scenes/play/scene_probe.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using nlohmann::json;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::Slot;

// The screen size the first test expects the probe to report; its height also turns y over between
// the two ways of counting.
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

// The camera and the UI count y from the bottom and the probe counts it from the top, so a camera
// y of 1500 becomes 1920 - 1500 = 420.
glm::vec2 topLeft(const glm::vec3& screen) { return {screen.x, kScreen.y - screen.y}; }

// The assertion keeps a missing point from being indexed, but it leaves only this helper: the
// calling test carries on after the failure.
void expectAt(const json& point, glm::vec2 expected, const std::string& what) {
  ASSERT_TRUE(point.is_array()) << what;
  EXPECT_NEAR(point[0].get<float>(), expected.x, 0.01f) << what;
  EXPECT_NEAR(point[1].get<float>(), expected.y, 0.01f) << what;
}

TEST(SceneProbe, SaysWhereTheStacksTheirCellsAndTheControlsShowCountedFromTheTopLeft) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 1);
  f.t.frames(60);  // the stacks have grown in
  const auto* board = f.t.scene().findObjectOfType<DragLevelManager>();
  const engine::Camera* camera = f.engine().cameras().main();
  ASSERT_TRUE(board && camera);
  const engine::Texture* picture = board->_sprites[0]->texture().get();
  // Read before the probe runs, so that the check after it can tell whether probing changed it.
  // The test itself samples the picture only after that check.
  const bool pictureInMemory = picture->pixelsInMemory();

  const json probe = json::parse(scenes::probeScene(f.engine()));
  EXPECT_EQ(picture->pixelsInMemory(), pictureInMemory) << "looking at the picture keeps none of its pixels";
  EXPECT_EQ(probe["board"], true);
  EXPECT_EQ(probe["level"], 0);
  EXPECT_EQ(probe["screen"], json::array({1080, 1920}));
  EXPECT_EQ(probe["held"], false);
  EXPECT_EQ(probe["hint"], false);
  EXPECT_EQ(probe["pieces"]["stranded"], 0);
  EXPECT_EQ(probe["pieces"]["moving"], 0);
  EXPECT_GT(probe["pieces"]["dealt"].get<int>(), 0);
  EXPECT_EQ(probe["cells"]["total"], board->_pieceCount);

  // These counts show that the loop really met spawn stacks and whole stacks; without them an
  // empty list would pass.
  int spawned = 0, whole = 0;
  for (const json& stack : probe["stacks"]) {
    const bool spawn = stack["slot"] == "spawn";
    const Slot* slot = nullptr;
    // A spawn stack is looked up by its place in the spawn row, because its slotId names the cell
    // it belongs to and not the slot it stands on.
    if (spawn) {
      slot = board->_SpawnSlots.at(stack["index"].get<std::size_t>()).get();
      ++spawned;
    } else {
      for (const auto& row : board->_slots)
        for (const auto& s : row)
          if (s && s->SlotId == stack["slotId"]) slot = s.get();
    }
    ASSERT_NE(slot, nullptr) << stack.dump();
    ASSERT_NE(slot->piece.get(), nullptr);
    EXPECT_EQ(stack["slotId"], slot->piece->SlotId);
    // ContainPiece leaves out the piece that carries the others, hence the one added.
    EXPECT_EQ(stack["pieces"], slot->piece->ContainPiece.size() + 1);
    EXPECT_EQ(stack["rests"], true);
    // A slot's position is its cell's corner, so half a unit along x and z reaches the middle.
    expectAt(stack["at"], topLeft(camera->worldToScreenPoint(slot->transform().position() + glm::vec3(0.5f, 0.0f, 0.5f))),
             "where the stack stands: " + stack.dump());
    if (stack["pieces"] == engine::meshes::kRingCount && !spawn) {
      ++whole;
      expectAt(stack["top"],
               topLeft(camera->worldToScreenPoint(slot->transform().position() +
                                                  glm::vec3(0.5f, engine::meshes::kRingHeight, 0.5f))),
               "a whole stack's top");
      // The picture's colour in the middle of the stack's cell.
      const int column = slot->SlotId % board->_columns, row = slot->SlotId / board->_columns;
      // Cells are 128 pixels wide, and rows count up from the picture's bottom while pixels count
      // down from its top. With 5 columns, slot 7 is column 2, row 1: x is 2 * 128 + 64 = 320, and
      // y lies 192 pixels above the last row.
      const engine::Color c = picture->pixel(column * 128 + 64, picture->height() - 1 - (row * 128 + 64));
      ASSERT_EQ(stack["picture"].size(), 3u);
      EXPECT_NEAR(stack["picture"][0].get<float>(), c.r, 0.06f) << stack.dump();
      EXPECT_NEAR(stack["picture"][1].get<float>(), c.g, 0.06f) << stack.dump();
      EXPECT_NEAR(stack["picture"][2].get<float>(), c.b, 0.06f) << stack.dump();
    } else {
      EXPECT_FALSE(stack.contains("top")) << stack.dump();
    }
  }
  EXPECT_EQ(spawned, 3);
  EXPECT_GT(whole, 0);
  const engine::SceneObject* gear = f.t.scene().find("GearButton");
  ASSERT_NE(gear, nullptr);
  const glm::vec2 centre = gear->getComponent<engine::RectTransform>()->screenBounds().center();
  expectAt(probe["controls"]["GearButton"], {centre.x, kScreen.y - centre.y}, "the gear");
  EXPECT_TRUE(probe["controls"].contains("RestartButton"));
  EXPECT_FALSE(probe["controls"].contains("NextLevelButton")) << "the win screen is hidden";
}

TEST(SceneProbe, SeesAStackHeldByAFingerAsHeldAndNotResting) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 1);
  f.t.frames(60);
  const json before = json::parse(scenes::probeScene(f.engine()));
  const json& first = before["stacks"][0];
  ASSERT_EQ(first["slot"], "spawn");
  // Turns the probe's point back to y counted from the bottom, which the finger script takes.
  const glm::vec2 at{first["at"][0].get<float>(), kScreen.y - first["at"][1].get<float>()};
  // The long hold keeps the finger down well past the 20 frames run next, so the probe looks while
  // the stack is still held.
  f.t.backend.play(engine::FingerScript(1).down(at).dragTo(at + glm::vec2(0.0f, 300.0f), 10).hold(600));
  f.t.frames(20);
  const json held = json::parse(scenes::probeScene(f.engine()));
  EXPECT_EQ(held["held"], true);
  EXPECT_GT(held["pieces"]["moving"].get<int>(), 0);
  EXPECT_EQ(held["stacks"][0]["rests"], false);
  EXPECT_EQ(held["pieces"]["stranded"], 0);
}

TEST(SceneProbe, SaysEffectsPlayOverTheBoardFromALandingUntilTheyAreGone) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 0, 1);
  f.t.frames(60);
  const json before = json::parse(scenes::probeScene(f.engine()));
  // Nothing plays before the drop, so effects seen later come from it.
  EXPECT_EQ(before["effects"], false);
  const json& first = before["stacks"][0];
  ASSERT_EQ(first["slot"], "spawn");
  const auto point = [](const json& p) { return glm::vec2{p[0].get<float>(), kScreen.y - p[1].get<float>()}; };
  // Drops the stack on the point the probe gives as its cell, which makes it land there.
  f.t.backend.play(engine::FingerScript(1).down(point(first["at"])).dragTo(point(first["cell"]), 12).up());
  bool seen = false;
  int frames = 0;
  // Probes every second frame and stops at the first quiet answer after effects were seen. Quiet
  // answers before the landing don't end the loop, and a break skips the increment, so 600 is
  // reached only when no end was found.
  for (; frames < 600; frames += 2) {
    f.t.frames(2);
    const bool effects = json::parse(scenes::probeScene(f.engine()))["effects"].get<bool>();
    if (effects) seen = true;
    else if (seen) break;
  }
  EXPECT_TRUE(seen) << "the landing's sparks were never seen";
  EXPECT_LT(frames, 600) << "the effects never ended";
  // The loop ended on the probe's word alone; the scene itself must now agree that the sparks and
  // the plane are gone.
  for (const engine::ParticleSystem* sparks : f.t.scene().findObjectsOfType<engine::ParticleSystem>())
    EXPECT_TRUE(sparks->finished()) << "the probe saw the sparks end early";
  EXPECT_EQ(f.t.scene().find("NeonPlane"), nullptr) << "the probe saw the cell's plane end early";
  EXPECT_GT(frames, 60) << "sparks fly for more than a second";
}

}  // namespace
