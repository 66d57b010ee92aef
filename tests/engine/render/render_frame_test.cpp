/*
 * Small scenes are set up in a test engine, turned into a RenderFrame by a FrameBuilder, and
 * judged by the frame's batches, instances and preloads, so draw order and batching are checked as
 * plain data. The UI test passes a draw list straight to groupUiQuads, and the particle test steps
 * the engine and looks at the particles themselves. A scene needs a main camera before its build,
 * because without one the frame comes back with no batches. Several expected numbers follow from
 * the limit of eight textures a batch, and from the rule that blended draws keep their order while
 * opaque ones may be gathered by texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::DrawBatch;
using engine::Material;
using engine::MeshRenderer;
using engine::RenderFrame;
using render_testing::buildDemoScene;

// One builder serves every build() of a test, so a test can build twice and see what is carried
// over from one frame to the next, such as a warning already given or a preload already handed
// out.
struct FrameFixture {
  FrameFixture() : t(PICSTACK_DATA_DIR) {}
  RenderFrame build() {
    RenderFrame frame;
    // Takes the scene as it stands now and does not step the engine, so a test that needs
    // particles has to run frames first.
    builder.build(t.engine, frame);
    return frame;
  }
  // The first batch of the mesh (with that texture among its own, when one is given).
  const DrawBatch* batchOf(const RenderFrame& frame, const std::shared_ptr<const engine::Mesh>& mesh,
                           const std::shared_ptr<engine::Texture>& texture = nullptr) {
    // The result points into frame.batches, so the frame must be a named object that outlives it;
    // a pointer taken from a temporary build() would dangle. Callers assert that it is not null
    // before they use it.
    for (const DrawBatch& b : frame.batches)
      if (b.mesh == mesh && (!texture || std::find(b.textures.begin(), b.textures.end(), texture) != b.textures.end()))
        return &b;
    return nullptr;
  }
  // Every instance of the mesh, whichever batch holds it.
  std::vector<engine::InstanceData> instancesOf(const RenderFrame& frame, const std::shared_ptr<const engine::Mesh>& mesh) {
    // The instances are copied out, because one mesh may be spread over several batches when its
    // textures or blend modes differ.
    std::vector<engine::InstanceData> out;
    for (const DrawBatch& b : frame.batches)
      if (b.mesh == mesh) out.insert(out.end(), b.instances.begin(), b.instances.end());
    return out;
  }
  testing_support::TestEngine t;
  engine::FrameBuilder builder;
};

// The limit is tried on a crowded board, and the instance count is checked next to it, since a
// builder that left renderers out would also stay under sixteen calls.
TEST(FrameBatching, ABigBoardCostsAtMostSixteenDrawCalls) {
  FrameFixture f;
  render_testing::DemoOptions options;
  options.columns = 14;
  options.rows = 18;
  buildDemoScene(f.t.engine, options);
  // Nothing steps the engine after this frame, so the particles counted below are the same ones
  // that build() saw.
  f.t.frame();
  const RenderFrame frame = f.build();

  EXPECT_LE(frame.drawCallCount(), 16);
  // Every renderer is drawn: each mesh and sprite once, and each live particle.
  std::size_t expected = 0;
  // A particle system adds its current number of particles, which may be zero, while any other
  // renderer adds exactly one.
  for (engine::Renderer* r : f.t.scene().findObjectsOfType<engine::Renderer>()) {
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(r)) expected += p->particles().size();
    else ++expected;
  }
  EXPECT_EQ(frame.instanceCount(), expected);
  // Guards the test itself: more than 1000 instances in at most 16 calls means over 60 a call on
  // average, which cannot be reached without instancing.
  EXPECT_GT(expected, 1000u);
  // The nine segment types are one instanced batch of the shared ring form.
  const DrawBatch* rings = f.batchOf(frame, engine::meshes::ringForm());
  ASSERT_NE(rings, nullptr);
  // That is 18 + 4 + 5 + 3 = 30 rings. One batch can hold them all because the segment types share
  // a mesh and differ in their instance data.
  EXPECT_EQ(rings->instances.size(), 9u * 2 + 4 + 5 + 3);
}

// The cubes differ in nothing but their texture, so running out of texture slots is the one reason
// to split them: 8 + 8 + 4 textures make three batches.
TEST(FrameBatching, BlendedTexturesBeyondTheSlotsOfOneBatchStartAnother) {
  FrameFixture f;
  f.t.scene().createObject("Camera").addComponent<engine::Camera>().setMain(true);
  for (int i = 0; i < 20; ++i) {
    auto& cube = f.t.scene().createObject("Glass").addComponent<MeshRenderer>(engine::meshes::cube());
    cube.material().setMainTexture(engine::Texture::solid("t" + std::to_string(i), {1, 1, 1, 1}));
    // The alpha of 0.5 is what makes these cubes blended; no blend mode is set by hand.
    cube.material().setMainColor({1, 1, 1, 0.5f});
  }
  const RenderFrame frame = f.build();
  ASSERT_EQ(frame.batches.size(), 3u);  // 20 textures, 8 a batch
  for (const DrawBatch& b : frame.batches) {
    EXPECT_EQ(b.blend, engine::BlendMode::Alpha);
    EXPECT_LE(b.textures.size(), static_cast<std::size_t>(engine::kMaxBatchTextures));
    // params.z holds the texture's slot within its own batch, so numbering starts again at 0 in
    // every batch. A slot at or past textures.size() would point at a texture the batch does not
    // bind.
    for (const engine::InstanceData& i : b.instances) EXPECT_LT(static_cast<std::size_t>(i.params.z), b.textures.size());
  }
}

// Opaque cubes can be drawn in any order, so they are gathered by texture across the order they
// were created in. Texture 0, for example, collects cubes 0, 4 and 8.
TEST(FrameBatching, AnOpaqueBatchKeepsToOneTexture) {
  FrameFixture f;
  f.t.scene().createObject("Camera").addComponent<engine::Camera>().setMain(true);
  std::vector<std::shared_ptr<engine::Texture>> textures;
  for (int i = 0; i < 3; ++i) textures.push_back(engine::Texture::solid("t" + std::to_string(i), {1, 1, 1, 1}));
  textures.push_back(nullptr);  // plain white is a texture of its own too
  // Interleaved, as the board adds its border and filler cubes.
  for (int i = 0; i < 12; ++i)
    f.t.scene().createObject("Cube").addComponent<MeshRenderer>(engine::meshes::cube()).material().setMainTexture(
        textures[static_cast<std::size_t>(i % 4)]);
  const RenderFrame frame = f.build();
  // Twelve cubes over four textures give four batches of three. Had the builder merged neighbours
  // alone, the interleaving would have left twelve batches of one.
  ASSERT_EQ(frame.batches.size(), 4u);
  for (const DrawBatch& b : frame.batches) {
    ASSERT_EQ(b.textures.size(), 1u);
    EXPECT_EQ(b.instances.size(), 3u);
    // With one texture to a batch, the slot can be nothing but 0.
    for (const engine::InstanceData& i : b.instances) EXPECT_EQ(i.params.z, 0.0f);
  }
}

TEST(FrameBatching, PictureMappingFollowsTheMaterialsProperties) {
  FrameFixture f;
  const render_testing::DemoScene demo = buildDemoScene(f.t.engine);
  const RenderFrame frame = f.build();

  // Board slots: world mapping, 128 pixels of the 640 x 768 picture per cell.
  const DrawBatch* slots = f.batchOf(frame, engine::meshes::tile(), demo.picture);
  ASSERT_NE(slots, nullptr);
  const engine::InstanceData& slot = slots->instances.front();
  EXPECT_EQ(slot.params.w, static_cast<float>(engine::PictureMapping::World));
  // A cell covers 128 / 640 = 1/5 of the picture's width and 128 / 768 = 1/6 of its height, so the
  // whole picture spans 5 x 6 cells.
  EXPECT_FLOAT_EQ(slot.map.z, 128.0f / 640.0f);
  EXPECT_FLOAT_EQ(slot.map.w, 128.0f / 768.0f);
  EXPECT_EQ(slots->textures[static_cast<std::size_t>(slot.params.z)], demo.picture);

  // Pieces: their own cell's offset, read from their own coordinates; the travelling stack keeps its cell.
  const DrawBatch* rings = f.batchOf(frame, engine::meshes::ringForm());
  ASSERT_NE(rings, nullptr);
  // The offset is the cell divided by those 5 x 6 cells: a cell (2, 3) would start at (0.4, 0.5).
  // It comes from the cell the stack belongs to, not from where the stack is standing.
  const glm::vec2 travelling(static_cast<float>(demo.travellingCell.x) / 5.0f, static_cast<float>(demo.travellingCell.y) / 6.0f);
  int onSpawnSlot = 0;
  for (const engine::InstanceData& i : rings->instances) {
    EXPECT_EQ(i.params.w, static_cast<float>(engine::PictureMapping::Object));
    EXPECT_LT(i.params.x, i.params.y) << "inner edge before outer edge";
    // Column 3 of a glm matrix is the translation. The comparison is exact, so it relies on the
    // position reaching the matrix unchanged.
    if (glm::vec3(i.model[3]) == demo.travellingAt) {
      ++onSpawnSlot;
      EXPECT_FLOAT_EQ(i.map.x, travelling.x);
      EXPECT_FLOAT_EQ(i.map.y, travelling.y);
    }
  }
  // One ring for each of the nine segments. Without this count the offset checks above could pass
  // by matching no ring at all.
  EXPECT_EQ(onSpawnSlot, 9);

  // Filler cubes repeat their picture once per cell; every lit batch draws before the blended ones.
  const std::vector<engine::InstanceData> cubes = f.instancesOf(frame, engine::meshes::cube());
  // A scale of 1 on both axes means one whole picture per cell, unlike the fractions of the board
  // slots.
  const bool fillerTiles = std::any_of(cubes.begin(), cubes.end(), [](const engine::InstanceData& i) {
    return i.map.z == 1.0f && i.map.w == 1.0f;
  });
  EXPECT_TRUE(fillerTiles);
  const auto firstBlended = std::find_if(frame.batches.begin(), frame.batches.end(),
                                         [](const DrawBatch& b) { return b.blend != engine::BlendMode::Opaque; });
  EXPECT_TRUE(std::all_of(firstBlended, frame.batches.end(), [](const DrawBatch& b) { return b.blend != engine::BlendMode::Opaque; }));
}

// Alpha blending mixes with what is already drawn, so far surfaces must come first. The cubes are
// created at 2, 8 and 5, an order that is neither sorted way, so creation order cannot pass by
// luck.
TEST(FrameBatching, BlendedInstancesDrawFarToNear) {
  FrameFixture f;
  engine::SceneObject& cam = f.t.scene().createObject("Camera");
  cam.addComponent<engine::Camera>().setMain(true);
  for (float z : {2.0f, 8.0f, 5.0f}) {
    auto& quad = f.t.scene().createObject("Glass").addComponent<MeshRenderer>(engine::meshes::cube());
    quad.transform().setPosition({0, 0, z});
    quad.material().setMainColor({1, 1, 1, 0.5f});
  }
  const RenderFrame frame = f.build();
  // Same mesh and no textures, so all three share a batch and their order has to be kept inside
  // its instance list.
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].blend, engine::BlendMode::Alpha);
  const auto& i = frame.batches[0].instances;
  EXPECT_EQ(i[0].model[3].z, 8.0f);
  EXPECT_EQ(i[2].model[3].z, 2.0f);
}

// Drawing near surfaces first lets the depth test reject hidden pixels behind them. The sorting
// order outranks distance, so the ground at z = 1 comes last although it is nearest.
TEST(FrameBatching, OpaqueBatchesDrawNearToFarWithAHigherSortingOrderAfterThem) {
  FrameFixture f;
  f.t.scene().createObject("Camera").addComponent<engine::Camera>().setMain(true);
  // The backdrop's way: right in front of the camera, but drawn after everything it lies under.
  auto& ground = f.t.scene().createObject("Ground").addComponent<MeshRenderer>(engine::meshes::tile());
  ground.transform().setPosition({0, 0, 1});
  ground.sortingOrder = 1;
  for (float z : {8.0f, 2.0f, 5.0f}) {
    auto& cube = f.t.scene().createObject("Cube").addComponent<MeshRenderer>(engine::meshes::cube());
    cube.transform().setPosition({0, 0, z});
    // A texture of its own puts each cube in a batch of its own, which makes the order of batches
    // visible as the order of depths.
    cube.material().setMainTexture(engine::Texture::solid("at " + std::to_string(z), {1, 1, 1, 1}));
  }
  const RenderFrame frame = f.build();
  ASSERT_EQ(frame.batches.size(), 4u);
  std::vector<float> order;
  for (const DrawBatch& b : frame.batches) order.push_back(b.instances.front().model[3].z);
  EXPECT_EQ(order, (std::vector<float>{2.0f, 5.0f, 8.0f, 1.0f}));
  EXPECT_EQ(frame.batches.back().mesh, engine::meshes::tile());
}

// Five renderers are left out or kept by different rules: a disabled component, an inactive
// object, a missing mesh and a missing sprite each drop one, which leaves a single instance.
TEST(FrameBatching, OnlyActiveEnabledRenderersWithSomethingToDrawAreDrawn) {
  FrameFixture f;
  f.t.scene().createObject("Camera").addComponent<engine::Camera>().setMain(true);
  f.t.scene().createObject("Drawn").addComponent<MeshRenderer>(engine::meshes::cube());
  f.t.scene().createObject("Disabled").addComponent<MeshRenderer>(engine::meshes::cube()).setEnabled(false);
  engine::SceneObject& inactive = f.t.scene().createObject("Inactive");
  inactive.addComponent<MeshRenderer>(engine::meshes::cube());
  inactive.setActive(false);
  // Asking for the material shows that having one is not enough to be drawn without a mesh.
  f.t.scene().createObject("No mesh").addComponent<MeshRenderer>().material();
  f.t.scene().createObject("No sprite").addComponent<engine::SpriteRenderer>();
  EXPECT_EQ(f.build().instanceCount(), 1u);
}

TEST(FrameBatching, MissingCameraOrShaderIsReportedOnceAndTheFrameGoesOn) {
  FrameFixture f;
  // The sink has to exist before the first build, or the one warning would be logged where the
  // test cannot see it.
  engine::CaptureSink log;
  auto& odd = f.t.scene().createObject("Odd").addComponent<MeshRenderer>(engine::meshes::cube());
  odd.material().setShader("toon");
  // Built twice without a camera on purpose: the second frame is just as empty but must add no
  // second warning.
  f.build();
  const RenderFrame blind = f.build();
  EXPECT_FALSE(blind.hasCamera);
  EXPECT_TRUE(blind.batches.empty());
  EXPECT_EQ(log.warnings().size(), 1u);

  f.t.scene().createObject("Camera").addComponent<engine::Camera>().setMain(true);
  f.build();
  // The second build with a camera still draws the cube with the Lit shader, so the fallback holds
  // on every frame while the error is logged once.
  const RenderFrame frame = f.build();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].shader, engine::ShaderKind::Lit);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("'toon'"), std::string::npos);
}

// The queue must not keep a texture alive by itself: once the test lets go of its own pointer, the
// dropped texture is left out instead of being uploaded for nobody.
TEST(FrameBatching, PreloadedTexturesReachTheNextFrameOnceWhileTheyStillExist) {
  FrameFixture f;
  auto kept = engine::Texture::solid("Kept", engine::Color::white());
  auto dropped = engine::Texture::solid("Dropped", engine::Color::white());
  f.t.engine.renderers().preload(kept);
  f.t.engine.renderers().preload(dropped);
  dropped.reset();
  EXPECT_EQ(f.build().preloads, std::vector<std::shared_ptr<engine::Texture>>{kept});
  EXPECT_TRUE(f.build().preloads.empty()) << "a preload is handed over once";
}

// UI quads are painted in list order, so a group is an unbroken run of quads and ends where a
// ninth texture would be needed. The 22 quads split into 16, which use textures 0 to 7, and the 6
// that remain.
TEST(UiGrouping, QuadsStayInOrderAndAGroupBindsAtMostEightTextures) {
  engine::UiDrawList list;
  std::vector<std::shared_ptr<engine::Texture>> textures;
  for (int i = 0; i < 10; ++i) textures.push_back(engine::Texture::solid("t", {1, 1, 1, 1}));
  // Two quads of each texture, then the first texture again and a plain quad.
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 2; ++k) list.add(nullptr, textures[static_cast<std::size_t>(i)], {});
  // Texture 0 already had a slot in the first group, but this quad cannot move back there without
  // changing the paint order, so it takes a new slot in the second.
  list.add(nullptr, textures[0], {});
  list.add(nullptr, nullptr, {});
  const auto groups = engine::groupUiQuads(list);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].textures.size(), 8u);
  EXPECT_EQ(groups[0].quadCount, 16u);
  EXPECT_EQ(groups[1].firstQuad, 16u);
  EXPECT_EQ(groups[1].quadCount, 6u);
  EXPECT_EQ(groups[1].textures.size(), 4u);  // textures 8, 9, 0 and plain white
  // Slots are given out by first use within the group: texture 8 twice, 9 twice, 0 once, then the
  // quad without a texture.
  EXPECT_EQ(groups[1].quadSlots, (std::vector<int>{0, 0, 1, 1, 2, 3}));
}

// Two systems with equal settings run side by side, and their particles are compared pairwise by
// position after two frames.
TEST(Particles, ABurstPlaysTheSameForTheSameSeedAndCleansUpAfterItself) {
  testing_support::TestEngine t;
  engine::SceneObject& a = t.scene().createObject("A");
  auto& first = a.addComponent<engine::ParticleSystem>();
  first.settings.burst = 12;
  first.settings.lifetime = 0.5f;
  // Without jitter every particle lives the same half second, so the burst ends as a whole.
  first.settings.lifetimeJitter = 0.0f;
  engine::SceneObject& b = t.scene().createObject("B");
  auto& second = b.addComponent<engine::ParticleSystem>();
  second.settings = first.settings;
  t.frames(2);
  ASSERT_EQ(first.particles().size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(first.particles()[i].position, second.particles()[i].position);
  EXPECT_LT(first.colorOf(first.particles()[0]).a, 1.0f) << "fading as it ages";

  // The Ref is made while the object still exists. Afterwards the plain reference a may dangle, so
  // the check asks the Ref alone.
  engine::Ref<engine::SceneObject> gone(&a);
  t.frames(40);
  EXPECT_FALSE(gone.exists());
}

}  // namespace
