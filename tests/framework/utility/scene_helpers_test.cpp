// Grid ids, getting or adding components, and the factories that make scene objects from templates.

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/utility/GetOrAddComponentUtility.h"
#include "framework/utility/MatrixId.h"
#include "framework/utility/WrapperSprite.h"
#include "framework/utility/factories/AbsSceneObjectFactory.h"
#include "tests/support/test_engine.h"

namespace {

using namespace tq::vorn::framework::utility;
using namespace tq::vorn::framework::utility::factories;

TEST(MatrixId, ArithmeticEqualityAndText) {
  // The text is row, then column, without a space.
  EXPECT_EQ((MatrixId(2, 3) + MatrixId(1, -1)).ToString(), "[3,2]");
  EXPECT_EQ((MatrixId(2, 3) * 2).ToString(), "[4,6]");
  EXPECT_TRUE(MatrixId(1, 2) == MatrixId(1, 2));
  EXPECT_FALSE(MatrixId(1, 2) == MatrixId(2, 1));
  EXPECT_TRUE(MatrixId(1, 2) != MatrixId(2, 1));
  EXPECT_TRUE(MatrixId(1, 2) != MatrixId(1, 3));
  EXPECT_FALSE(MatrixId(1, 2) != MatrixId(1, 2));
  EXPECT_EQ(MatrixId(-4, 0).ToString(), "[-4,0]");
}

TEST(MatrixId, ArithmeticWrapsAt32Bits) {
  // INT_MAX + 1 becomes INT_MIN and INT_MIN - 1 becomes INT_MAX. Signed overflow is undefined in
  // C++, so plain int arithmetic could not promise this result.
  const MatrixId sum = MatrixId(INT_MAX, INT_MIN) + MatrixId(1, -1);
  EXPECT_EQ(sum.RowId(), INT_MIN);
  EXPECT_EQ(sum.ColId(), INT_MAX);
  // 0x40000000 is 2 to the 30th; times 4 it is 2 to the 32nd, whose low 32 bits are 0. The column,
  // 3 * 4 = 12, is untouched by that.
  const MatrixId product = MatrixId(0x40000000, 3) * 4;
  EXPECT_EQ(product.RowId(), 0);
  EXPECT_EQ(product.ColId(), 12);
}

// Has no state; the tests tell instances apart by address.
class Marker : public engine::Component {};

TEST(GetOrAddComponentUtility, GetsTheOneThereOrAddsOne) {
  testing_support::TestEngine t;
  engine::SceneObject& object = t.scene().createObject("holder");
  Marker& first = GetOrAddComponentUtility::GetOrAddComponent<Marker>(object);
  EXPECT_EQ(&GetOrAddComponentUtility::GetOrAddComponent<Marker>(object), &first);
  EXPECT_EQ(object.getComponents<Marker>().size(), 1u);

  engine::CaptureSink log;
  GetOrAddComponentUtility::RemoveComponent<WrapperSprite>(object);  // none there: nothing happens
  GetOrAddComponentUtility::RemoveComponent<Marker>(object);
  EXPECT_EQ(object.getComponent<Marker>(), &first);  // gone at the end of the frame
  t.frame();
  EXPECT_EQ(object.getComponent<Marker>(), nullptr);
  // The removed component is really gone by now, so this call adds a new one, and the object again
  // holds exactly one.
  Marker& second = GetOrAddComponentUtility::GetOrAddComponent<Marker>(object);
  EXPECT_EQ(object.getComponents<Marker>().size(), 1u);
  EXPECT_EQ(object.getComponent<Marker>(), &second);
  EXPECT_TRUE(log.entries().empty());
}

struct CardArg : IFactoryItemArg {
  // The default value lets a Card hold an argument before one has been set.
  explicit CardArg(int v = 0) : value(v) {}
  int value;
};

// Gold has the numeric value 1, which is how it appears in the error text of the keyed factory.
enum class CardKind { Plain, Gold };

// A product that notes how it was initialised.
class Card : public engine::Component, public IFactoryItem<CardArg, CardKind> {
 public:
  explicit Card(CardKind kind = CardKind::Plain) : kind_(kind) {}
  const CardArg& Arg() const override { return arg_; }
  void SetArg(const CardArg& arg) override { arg_ = arg; }
  void ReInitialize(const CardArg& arg) override {
    SetArg(arg);
    ++initialisations;
    // Records the state at the moment of the call, since the factory has to switch the product off
    // before it initialises it.
    activeWhenInitialised = sceneObject().activeSelf();
  }
  CardKind TemplateType() const override { return kind_; }

  int initialisations = 0;
  // Starts as true, so the test can find false here only if ReInitialize ran on an inactive
  // object.
  bool activeWhenInitialised = true;

 private:
  CardKind kind_;
  CardArg arg_;
};

class CardFactory : public AbsSceneObjectFactory<Card, CardArg> {};
// The third template argument makes the difference: this factory holds a list of templates and
// picks one by CardKind, where CardFactory has a single template.
class KeyedCardFactory : public AbsSceneObjectFactory<Card, CardArg, CardKind> {};

engine::ObjectTemplate CardTemplate(CardKind kind) {
  // The kind is captured by value because the build function runs later, when a product is made,
  // after this call has returned.
  return engine::ObjectTemplate("Card", [kind](engine::SceneObject& root) {
    // A scale other than 1, so a factory that left the template's scale in place would be noticed.
    root.transform().setLocalScale(glm::vec3(3.0f));
    root.addComponent<Card>(kind);
  });
}

struct FactoryTest : ::testing::Test {
  testing_support::TestEngine t;
  engine::CaptureSink log;
  engine::SceneObject& container = t.scene().createObject("container");
  CardFactory& factory = t.scene().createObject("factory").addComponent<CardFactory>();

  void SetUp() override {
    // Off the origin and scaled, so a product that was merely parented would end up in the wrong
    // place.
    container.transform().setPosition({5, 1, -2});
    container.transform().setLocalScale(glm::vec3(2.0f));
    factory._template = CardTemplate(CardKind::Plain);
  }
};

TEST_F(FactoryTest, ProductIsInactiveAtTheOriginUnderTheContainerAndInitialisedOnce) {
  Card* card = factory.GetItem<Card>(CardArg(7), container.transform());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->transform().parent(), &container.transform());
  EXPECT_EQ(card->transform().localScale(), glm::vec3(1.0f));
  // This is the world position. Under a container at (5, 1, -2) with scale 2 it takes a local
  // position of (-2.5, -0.5, 1), and the tolerance allows for rounding on that path.
  EXPECT_NEAR(glm::length(card->transform().position()), 0.0f, 1e-5f);
  EXPECT_FALSE(card->sceneObject().activeSelf());
  EXPECT_EQ(card->initialisations, 1);
  EXPECT_FALSE(card->activeWhenInitialised);
  EXPECT_EQ(card->Arg().value, 7);

  // The product type asked for is the method's own: an interface of the product will do.
  IFactoryItem<CardArg>* root = factory.GetItem<IFactoryItem<CardArg>>(CardArg(2));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Arg().value, 2);
  // Without a parent argument the product is a scene root. The interface has no transform, so the
  // cast goes back to the component.
  EXPECT_EQ(dynamic_cast<Card*>(root)->transform().parent(), nullptr);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(FactoryTest, MissingTemplateOrProductIsAnErrorAndGivesNull) {
  // A default-constructed template counts as none.
  factory._template = engine::ObjectTemplate();
  EXPECT_EQ(factory.GetItem<Card>(CardArg()), nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the factory has no template"));

  factory._template = engine::ObjectTemplate("Empty", [](engine::SceneObject&) {});
  // Taken before the failing call: the object built from the empty template must not stay in the
  // scene.
  const std::size_t before = t.scene().objectCount();
  EXPECT_EQ(factory.GetItem<Card>(CardArg(), container.transform()), nullptr);
  EXPECT_TRUE(
      log.contains(engine::LogLevel::Error, "the template 'Empty' has no component of the requested product type"));
  // Removal takes effect at the end of the frame, so the counts are compared after one has run.
  t.frame();
  EXPECT_EQ(t.scene().objectCount(), before);
  EXPECT_EQ(container.transform().childCount(), 0);
}

TEST_F(FactoryTest, KeyedFactoryPicksTheTemplateOfTheType) {
  KeyedCardFactory& keyed = t.scene().createObject("keyed").addComponent<KeyedCardFactory>();
  // Each entry pairs a key with a template that builds a card of the same kind, so TemplateType
  // shows which entry was used.
  keyed._templates = {{CardKind::Plain, CardTemplate(CardKind::Plain)}, {CardKind::Gold, CardTemplate(CardKind::Gold)}};
  Card* gold = keyed.GetItem<Card>(CardKind::Gold, CardArg(3), container.transform());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->TemplateType(), CardKind::Gold);
  EXPECT_EQ(gold->Arg().value, 3);
  EXPECT_EQ(gold->transform().parent(), &container.transform());
  EXPECT_FALSE(gold->sceneObject().activeSelf());
  Card* plain = keyed.GetItem<Card>(CardKind::Plain, CardArg());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->TemplateType(), CardKind::Plain);
  EXPECT_TRUE(log.entries().empty());

  // Drops the Gold entry, the last in the list, so the same request as above now finds no template
  // and gives null.
  keyed._templates.pop_back();
  EXPECT_EQ(keyed.GetItem<Card>(CardKind::Gold, CardArg()), nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no template of type 1"));
}

}  // namespace
