/*
 * Checks how materials are shared, copied and read back. A renderer draws the shared material
 * until its own is asked for; from then on it draws a private copy, and assigning another shared
 * material drops that copy. The tests on renderers need an engine with a scene, while the test of
 * named properties works on a bare Material.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Material;
using engine::MeshRenderer;

TEST(RendererMaterial, ChangingTheOwnInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
  testing_support::TestEngine t;
  auto shared = std::make_shared<Material>("lit");
  // Set before an instance exists, so that the copy can be seen to carry it over.
  shared->setVector(Material::kImageRatio, {640, 768, 0, 0});
  auto& a = t.scene().createObject("A").addComponent<MeshRenderer>(engine::meshes::tile(), shared);
  auto& b = t.scene().createObject("B").addComponent<MeshRenderer>(engine::meshes::tile(), shared);

  // The first call of material() creates the instance, so asking for it is not a mere read. It is
  // not called on b, which is why b goes on drawing the shared material.
  Material& own = a.material();
  own.setVector(Material::kTextureOffset, {0.5f, 0.25f, 0, 0});
  own.setMainColor({1, 0, 0, 1});

  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(&a.material(), &own) << "the instance is made once";
  EXPECT_EQ(a.sharedMaterial(), shared);
  EXPECT_FALSE(shared->hasVector(Material::kTextureOffset));
  EXPECT_EQ(shared->mainColor(), engine::Color::white());
  EXPECT_EQ(own.vector(Material::kImageRatio), glm::vec4(640, 768, 0, 0)) << "the instance starts as a copy";
  EXPECT_EQ(a.drawnMaterial(), &own);
  EXPECT_EQ(b.drawnMaterial(), shared.get());
  EXPECT_FALSE(b.hasOwnMaterial());

  // A new shared material replaces the instance.
  a.setSharedMaterial(std::make_shared<Material>("unlit"));
  // The old instance is dropped by the assignment, so the reference taken from it earlier is not
  // used from here on.
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.drawnMaterial()->shader(), "unlit");
}

TEST(Material, PropertiesReadBackByNameWhetherTheFrameReadsThemOrNot) {
  Material m("ghost");
  EXPECT_EQ(m.shaderKind(), engine::ShaderKind::Ghost);
  m.setVector(Material::kImageRatio, {640, 768, 0, 0});
  m.setVector("_Wobble", {1, 2, 3, 4});
  // A second value under the same name, to show that it replaces the first one.
  m.setVector("_Wobble", {5, 6, 7, 8});
  m.setColor(Material::kMainColor, {1, 0, 0, 1});
  m.setColor("_Rim", {0, 1, 0, 1});
  const auto picture = engine::Texture::solid("picture", engine::Color::white());
  m.setTexture(Material::kMainTexture, picture);

  // What the frame reads without a name is what the name gives.
  EXPECT_EQ(m.imageRatio(), glm::vec4(640, 768, 0, 0));
  EXPECT_EQ(m.vector(Material::kImageRatio), glm::vec4(640, 768, 0, 0));
  EXPECT_FALSE(m.textureOffset().has_value());
  // An unset vector reads as zeros, the same as one set to zeros, so hasVector is what tells the
  // two apart.
  EXPECT_FALSE(m.hasVector(Material::kTextureOffset));
  EXPECT_EQ(m.mainColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(m.mainTexture(), picture);
  EXPECT_EQ(m.texture(Material::kMainTexture), picture);
  // Other names are kept beside them, the latest value of each.
  EXPECT_EQ(m.vector("_Wobble"), glm::vec4(5, 6, 7, 8));
  EXPECT_TRUE(m.hasVector("_Wobble"));
  EXPECT_EQ(m.color("_Rim"), (engine::Color{0, 1, 0, 1}));
  // Reading an unset name is allowed and gives a neutral value: white for a colour, zeros for a
  // vector and null for a texture.
  EXPECT_EQ(m.color("_Unset"), engine::Color::white());
  EXPECT_EQ(m.vector("_Unset"), glm::vec4(0.0f));
  EXPECT_EQ(m.texture("_Unset"), nullptr);

  m.setShader("toon");
  // Any text is accepted as a shader name; an unknown one shows up as an empty kind, and a later
  // known name gives a kind again.
  EXPECT_FALSE(m.shaderKind().has_value()) << "no shader has that name";
  m.setShader(engine::shaders::kNeon);
  EXPECT_EQ(m.shaderKind(), engine::ShaderKind::Neon);
}

TEST(RendererMaterial, WithoutASharedMaterialTheInstanceUsesTheRenderersOwnShader) {
  testing_support::TestEngine t;
  engine::SceneObject& o = t.scene().createObject("O");
  // One object carries the three renderers, so the default shader must come from the renderer's
  // type and not from the object.
  EXPECT_EQ(o.addComponent<MeshRenderer>().material().shader(), engine::shaders::kLit);
  EXPECT_EQ(o.addComponent<engine::SpriteRenderer>().material().shader(), engine::shaders::kSprite);
  EXPECT_EQ(o.addComponent<engine::ParticleSystem>().material().shader(), engine::shaders::kParticle);
}

}  // namespace
