// What the frame builder says of each frame, headless, on the demo board: whether it shows anything
// new (RenderFrame::atRest), and what of it stands still in the still layer, frame by frame, for
// every kind of change a frame can bring. Screen points are found through the camera, not through the
// builder's own rectangles.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/still_layer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::RenderFrame;
using engine::StillLayer;
using render_testing::buildDemoScene;

// The demo board without its particles and neon plane, which never stop moving.
struct Board {
  Board() : t(PICSTACK_DATA_DIR) {
    render_testing::DemoOptions options;
    options.effects = false;
    demo = buildDemoScene(t.engine, options);
    for (engine::MeshRenderer* r : t.scene().findObjectsOfType<engine::MeshRenderer>())
      if (r->sceneObject().name() == "Model") pieces.push_back(r);
  }
  const RenderFrame& frame() {
    t.frame();
    return t.engine.lastFrame();
  }
  // Runs frames until the layer has everything it will take and the UI (a promotion's wait).
  void settle() {
    for (int i = 0; i < StillLayer::kPromoteFrames + 4; ++i) t.frame();
  }
  // Where a point of the world shows, in the frame's pixels from the bottom left.
  glm::ivec2 pixelOf(glm::vec3 world) const { return glm::ivec2(glm::vec2(demo.camera->worldToScreenPoint(world))); }
  static bool inside(const engine::ScreenRect& r, glm::ivec2 p) {
    return p.x >= r.low.x && p.y >= r.low.y && p.x < r.high.x && p.y < r.high.y;
  }
  static std::size_t stillInstances(const RenderFrame& f) {
    std::size_t n = 0;
    for (const engine::DrawBatch& b : f.batches) n += b.stillInstances;
    return n;
  }
  // The middle of a piece's ring, in the world.
  static glm::vec3 middleOf(const engine::MeshRenderer& piece) {
    return piece.transform().position() + glm::vec3(0.5f, 0.0f, 0.5f);
  }

  testing_support::TestEngine t;
  render_testing::DemoScene demo;
  std::vector<engine::MeshRenderer*> pieces;
};

struct Change {
  std::string name;
  std::function<void(Board&)> apply;
};

TEST(FrameAtRest, EveryKindOfChangeOnScreenIsDrawnInItsFrameAndNothingElseIs) {
  const std::vector<Change> changes = {
      {"a piece moved", [](Board& b) { b.pieces[0]->transform().setPosition(b.pieces[0]->transform().position() + glm::vec3(0, 0.1f, 0)); }},
      {"a piece scaled", [](Board& b) { b.pieces[3]->transform().setLocalScale(glm::vec3(0.9f)); }},
      {"a colour", [](Board& b) { b.demo.boardSlots[0]->material().setMainColor({1, 0, 0, 1}); }},
      {"a texture", [](Board& b) { b.demo.boardSlots[1]->material().setMainTexture(engine::Texture::solid("red", {1, 0, 0, 1})); }},
      {"a picture offset", [](Board& b) { b.pieces[2]->material().setVector(engine::Material::kTextureOffset, {0.5f, 0.5f, 0, 0}); }},
      {"a renderer switched off", [](Board& b) { b.pieces[1]->setEnabled(false); }},
      {"an object hidden", [](Board& b) { b.demo.boardSlots[2]->sceneObject().setActive(false); }},
      {"an object destroyed", [](Board& b) { b.pieces[4]->sceneObject().destroy(); }},
      {"an object made", [](Board& b) {
         b.t.scene().createObject("New").addComponent<engine::MeshRenderer>(engine::meshes::cube()).transform().setPosition({2, 1, 2});
       }},
      {"the sprite", [](Board& b) { b.demo.hand->color = {1, 1, 1, 0.5f}; }},
      {"the camera moved", [](Board& b) { b.demo.camera->transform().setPosition(b.demo.camera->transform().position() + glm::vec3(0.01f, 0, 0)); }},
      {"the camera's size", [](Board& b) { b.demo.camera->orthographicSize *= 1.01f; }},
      {"the background", [](Board& b) { b.demo.camera->backgroundColor = {0, 0, 0, 1}; }},
      {"the screen", [](Board& b) { b.t.backend.setScreenSize({1000, 1920}); }},
      {"a text", [](Board& b) { b.t.scene().findObjectsOfType<engine::Text>().front()->setText("Level 2"); }},
      {"an image's colour", [](Board& b) { b.t.scene().findObjectsOfType<engine::Image>().front()->setColor({1, 1, 1, 1}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Board b;
    b.frame();
    EXPECT_TRUE(b.frame().atRest) << "nothing changed since the frame before";
    change.apply(b);
    EXPECT_FALSE(b.frame().atRest) << "the frame of the change";
    EXPECT_TRUE(b.frame().atRest) << "the frame after it";
  }
}

TEST(FrameAtRest, AFingerThatMovesNothingAndAWaitThatShowsNothingLeaveTheFrameAtRest) {
  Board b;
  b.frame();
  b.frame();
  // A press and a drag over the board with nothing there to take them, and a delayed call that
  // changes nothing on screen: the frames stay at rest.
  b.t.backend.push({engine::PointerEvent::Type::Down, 0, {540, 900}});
  EXPECT_TRUE(b.frame().atRest);
  b.t.backend.push({engine::PointerEvent::Type::Move, 0, {600, 1000}});
  EXPECT_TRUE(b.frame().atRest);
  bool called = false;
  engine::tween::delayedCall(b.t.engine, 0.05f, [&called] { called = true; });
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(b.frame().atRest) << "frame " << i << " of the wait";
  EXPECT_TRUE(called);
}

TEST(FrameAtRest, ATweenIsDrawnEveryFrameItRunsAndTheBoardRestsTheFrameAfterItEnds) {
  Board b;
  b.frame();
  b.frame();
  engine::Transform& piece = b.pieces[0]->transform();
  const glm::vec3 from = piece.position();
  engine::tween::moveTo(piece, from + glm::vec3(0, 1, 0), 0.25f);  // 15 frames, from the next one
  std::vector<bool> rest;
  std::vector<glm::vec3> at;
  for (int i = 0; i < 20; ++i) {
    rest.push_back(b.frame().atRest);
    at.push_back(piece.position());
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const glm::vec3 before = i == 0 ? from : at[i - 1];
    EXPECT_EQ(rest[i], at[i] == before) << "frame " << i << ": at rest exactly when the piece did not move";
  }
  EXPECT_FALSE(rest[14]) << "the tween's last frame";
  EXPECT_TRUE(rest[16]) << "after its end";
}

TEST(FrameAtRest, LiveParticlesAreDrawnEveryFrameUntilTheLastIsGone) {
  Board b;
  b.frame();
  engine::SceneObject& sparks = b.t.scene().createObject("Sparks");
  auto& particles = sparks.addComponent<engine::ParticleSystem>();
  particles.settings.burst = 10;
  particles.settings.lifetime = 0.2f;
  particles.settings.lifetimeJitter = 0.0f;
  particles.settings.destroyWhenDone = false;
  particles.play();
  int moving = 0;
  for (int i = 0; i < 30; ++i) {
    const RenderFrame& f = b.frame();
    if (particles.particles().empty()) continue;
    ++moving;
    EXPECT_FALSE(f.atRest) << "frame " << i << " with live particles";
  }
  EXPECT_GE(moving, 10);
  EXPECT_TRUE(b.frame().atRest) << "every particle is gone";
}

TEST(StillLayerOfAFrame, HoldsWhatStandsStillAndIsMadeAgainWhereSomethingStartsToMove) {
  Board b;
  b.settle();
  const RenderFrame& settled = b.frame();
  const std::uint64_t layer = settled.stillScene;
  ASSERT_NE(layer, 0u);
  std::size_t opaque = 0, blended = 0;
  for (const engine::DrawBatch& batch : settled.batches) {
    if (batch.blend == engine::BlendMode::Opaque) opaque += batch.instances.size();
    else blended += batch.stillInstances;
  }
  EXPECT_EQ(Board::stillInstances(settled), opaque) << "every opaque draw stands still";
  EXPECT_EQ(blended, 0u) << "the hand sprite is blended: drawn over the layer";
  EXPECT_EQ(settled.stillShadows, settled.shadows.size());
  EXPECT_NE(settled.stillUi, 0u);

  // A piece starts to rise: the layer is made again without it, from the old one, changed where
  // the piece stood.
  engine::MeshRenderer& piece = *b.pieces[0];
  const glm::ivec2 stood = b.pixelOf(Board::middleOf(piece));
  piece.transform().setPosition(piece.transform().position() + glm::vec3(0, 0.05f, 0));
  const RenderFrame& first = b.frame();
  EXPECT_NE(first.stillScene, layer);
  EXPECT_EQ(first.stillFrom, layer);
  EXPECT_EQ(Board::stillInstances(first), opaque - 1);
  ASSERT_FALSE(first.stillChanged.empty());
  bool covered = false;
  for (const engine::ScreenRect& r : first.stillChanged) covered = covered || Board::inside(r, stood);
  EXPECT_TRUE(covered) << "the layer changed where the piece stood";
  EXPECT_NE(first.stillUi, 0u) << "the UI stays in the layer";
  const std::uint64_t without = first.stillScene;

  // While it rises the layer stays, and the frame is drawn over it where the piece is.
  for (int i = 0; i < 10; ++i) {
    piece.transform().setPosition(piece.transform().position() + glm::vec3(0, 0.05f, 0));
    const RenderFrame& f = b.frame();
    EXPECT_EQ(f.stillScene, without) << "frame " << i;
    EXPECT_TRUE(Board::inside(f.movingArea, b.pixelOf(Board::middleOf(piece)))) << "frame " << i;
  }
  // Once it rests it is taken back in only when the layer has lasted long enough and something else
  // moves (the frames at rest are not drawn).
  for (int i = 0; i < StillLayer::kPromoteFrames + 5; ++i) EXPECT_EQ(b.frame().stillScene, without);
  b.pieces[1]->transform().setPosition(b.pieces[1]->transform().position() + glm::vec3(0, 0.05f, 0));
  const RenderFrame& promoted = b.frame();
  EXPECT_NE(promoted.stillScene, without);
  EXPECT_EQ(promoted.stillFrom, without);
  EXPECT_EQ(Board::stillInstances(promoted), opaque - 1) << "the first piece in, the second out";
}

TEST(StillLayerOfAFrame, GoesWhileTheCameraMovesAndComesBackWhole) {
  Board b;
  b.settle();
  ASSERT_NE(b.frame().stillScene, 0u);
  for (int i = 0; i < 5; ++i) {
    b.demo.camera->transform().setPosition(b.demo.camera->transform().position() + glm::vec3(0.01f, 0, 0));
    EXPECT_EQ(b.frame().stillScene, 0u) << "a moving camera moves the whole picture";
  }
  std::vector<std::uint64_t> after;
  for (int i = 0; i < 4; ++i) after.push_back(b.frame().stillScene);
  EXPECT_EQ(after[0], 0u) << "the camera stood still for one frame only";
  ASSERT_NE(after[1], 0u) << "it stood still for two";
  EXPECT_EQ(b.t.engine.lastFrame().stillFrom, 0u) << "a layer seen through another camera is drawn whole";
  EXPECT_EQ(after[2], after[1]);
  EXPECT_EQ(after[3], after[1]);
}

TEST(StillLayerOfAFrame, TakesTheUiOutTheFrameItChangesAndBackInWhenItHasStoodStill) {
  Board b;
  b.settle();
  ASSERT_NE(b.frame().stillUi, 0u);
  engine::Text& label = *b.t.scene().findObjectsOfType<engine::Text>().front();
  label.setText("Level 2");
  const RenderFrame& changed = b.frame();
  EXPECT_EQ(changed.stillUi, 0u);
  EXPECT_NE(changed.stillScene, 0u) << "the scene's layer stays";
  int frames = 1;
  while (b.frame().stillUi == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, StillLayer::kPromoteFrames) << "frames until the UI is taken back in";
}

TEST(StillLayerOfAFrame, ManyChangesAtOnceHaveTheLayerDrawnWhole) {
  Board b;
  b.settle();
  const std::uint64_t layer = b.frame().stillScene;
  ASSERT_GT(b.pieces.size(), StillLayer::kMaxChanged);
  for (std::size_t i = 0; i <= StillLayer::kMaxChanged; ++i) b.pieces[i]->setEnabled(false);
  const RenderFrame& f = b.frame();
  EXPECT_NE(f.stillScene, layer);
  EXPECT_NE(f.stillScene, 0u);
  EXPECT_EQ(f.stillFrom, 0u);
  EXPECT_TRUE(f.stillChanged.empty());
}

}  // namespace
