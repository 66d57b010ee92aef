// Scene objects, the six component steps and their order, templates, deferred destruction and
// existence-checked references.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "step_journal.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::LogLevel;
using engine::ObjectTemplate;
using engine::Ref;
using engine::SceneObject;
using scene_test::Journal;
using scene_test::Recorder;
using scene_test::stepsOf;
using testing_support::TestEngine;
using Steps = std::vector<std::string>;

// Checks when scene objects and components go through their steps, and what lookups, references
// and templates give back. A test adds recorders, sets hooks to act from inside a step and runs
// frames; the journal then holds the order of the steps. Outside a template's builder, an enabled
// component on an active object is created and enabled at once, starting waits for the next frame,
// and destruction waits for the end of a frame. Hooks capture locals of the test by reference, so
// they may touch an object only while it still exists.
struct SceneTest : ::testing::Test {
  // The journal and the log outlive the engine: its teardown still runs steps.
  Journal journal;
  CaptureSink log;
  TestEngine t;

  Recorder& recorded(SceneObject& object, const std::string& name) {
    return object.addComponent<Recorder>(journal, name);
  }
};

TEST_F(SceneTest, ObjectHasNameLayerActivityAndUniqueId) {
  SceneObject& a = t.scene().createObject("A");
  SceneObject& b = t.scene().createObject("B", &a.transform());
  EXPECT_EQ(a.name(), "A");
  EXPECT_NE(a.instanceId(), b.instanceId());
  EXPECT_EQ(b.transform().parent(), &a.transform());

  b.setLayer(31);
  EXPECT_EQ(b.layer(), 31);
  // 32 lies just past the last valid layer; it is refused with an error and the old value stays.
  b.setLayer(32);
  EXPECT_EQ(b.layer(), 31);
  EXPECT_TRUE(log.contains(LogLevel::Error, "outside 0..31"));

  a.setActive(false);
  // An inactive parent hides b without changing b's own flag, so switching a on again is enough to
  // bring b back, for find() as well.
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_EQ(t.scene().find("B"), nullptr);
  a.setActive(true);
  EXPECT_TRUE(b.activeInHierarchy());
  EXPECT_EQ(t.scene().find("B"), &b);
}

TEST_F(SceneTest, ComponentAddedDuringAFrameStartsInTheNextFrameBeforeItsFirstUpdate) {
  SceneObject& host = t.scene().createObject("host");
  Recorder& spawner = recorded(host, "spawner");
  int spawnAtFrame = 2;
  spawner.onUpdateHook = [&] {
    // Lets the spawn happen in frame 2 alone, so late gets create and enable in that frame, and
    // start and update in frame 3.
    if (t.engine.time().frameCount() != spawnAtFrame) return;
    recorded(t.scene().createObject("late"), "late");
    journal.push_back("--spawned");
  };
  t.frames(3);
  // Created and enabled at once, not updated in the frame it was made, started before its first update.
  EXPECT_EQ(journal, (Journal{"spawner.create", "spawner.enable", "spawner.start", "spawner.update",
                              "spawner.update", "late.create", "late.enable", "--spawned", "late.start",
                              "spawner.update", "late.update"}));
}

TEST_F(SceneTest, InstantiatedTreeRunsCreationStepsOnceItIsWholeAndStartsNextFrame) {
  bool childSeenInCreate = false;
  ObjectTemplate tree("Tree", [&](SceneObject& root) {
    Recorder& rootRecorder = recorded(root, "root");
    SceneObject& leaf = t.scene().createObject("Leaf", &root.transform());
    recorded(leaf, "leaf");
    // Set after the recorder has been added, which works because creation steps wait for the
    // builder to return; on an ordinary active object create would already have run.
    rootRecorder.onCreateHook = [&root, &childSeenInCreate] {
      childSeenInCreate = root.transform().find("Leaf") != nullptr;
    };
    journal.push_back("--built");
  });
  SceneObject& host = t.scene().createObject("host");
  Recorder& spawner = recorded(host, "spawner");
  spawner.onUpdateHook = [&] {
    if (t.engine.time().frameCount() == 1) t.scene().instantiate(tree);
  };
  t.frames(2);
  EXPECT_TRUE(childSeenInCreate);
  EXPECT_EQ(stepsOf(journal, "root"), (Steps{"create", "enable", "start", "update"}));
  EXPECT_EQ(stepsOf(journal, "leaf"), (Steps{"create", "enable", "start", "update"}));
  const auto built = std::find(journal.begin(), journal.end(), "--built");
  const auto created = std::find(journal.begin(), journal.end(), "root.create");
  EXPECT_LT(built, created);
}

TEST_F(SceneTest, DisabledComponentIsCreatedButNotEnabledStartedOrUpdated) {
  SceneObject& host = t.scene().createObject("host");
  Recorder& r = host.addComponent<Recorder>(journal, "r");
  r.setEnabled(false);
  // Drops r's create, enable and disable, so its entries below come from enabling it again.
  journal.clear();
  // A component made disabled on an inactive object, which is then activated.
  SceneObject& other = t.scene().createObject("other");
  other.setActive(false);
  Recorder& off = other.addComponent<Recorder>(journal, "off");
  off.setEnabled(false);
  // Activation runs the held-back create, but enable is left out since the component itself is
  // off.
  other.setActive(true);
  t.frames(2);
  EXPECT_EQ(stepsOf(journal, "off"), (Steps{"create"}));
  EXPECT_EQ(stepsOf(journal, "r"), Steps{});

  r.setEnabled(true);
  EXPECT_TRUE(r.isActiveAndEnabled());
  t.frame();
  EXPECT_EQ(stepsOf(journal, "r"), (Steps{"enable", "start", "update"}));
  // Off and on between two frames writes disable and enable at once; the next frame then updates
  // without a second start.
  r.setEnabled(false);
  r.setEnabled(true);
  t.frame();
  // Started once only.
  EXPECT_EQ(stepsOf(journal, "r"), (Steps{"enable", "start", "update", "disable", "enable", "update"}));
}

TEST_F(SceneTest, ActivatingAParentStartsItsChildrensSteps) {
  SceneObject& parent = t.scene().createObject("parent");
  parent.setActive(false);
  SceneObject& child = t.scene().createObject("child", &parent.transform());
  SceneObject& grandchild = t.scene().createObject("grandchild", &child.transform());
  recorded(child, "child");
  recorded(grandchild, "grandchild");
  t.frames(2);
  EXPECT_TRUE(journal.empty());

  parent.setActive(true);
  // An object gets both steps before its child gets the first one; in the next frame, start goes
  // through the whole tree before update does.
  EXPECT_EQ(journal, (Journal{"child.create", "child.enable", "grandchild.create", "grandchild.enable"}));
  journal.clear();
  t.frame();
  EXPECT_EQ(journal, (Journal{"child.start", "grandchild.start", "child.update", "grandchild.update"}));
  journal.clear();
  parent.setActive(false);
  t.frame();
  EXPECT_EQ(journal, (Journal{"child.disable", "grandchild.disable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndReferencesThenReadAbsent) {
  SceneObject& root = t.scene().createObject("root");
  SceneObject& child = t.scene().createObject("child", &root.transform());
  Recorder& rootRecorder = recorded(root, "root");
  recorded(child, "child");
  Ref<SceneObject> rootRef = root;
  Ref<Recorder> childRecorder = child.getComponent<Recorder>();
  SceneObject& watcher = t.scene().createObject("watcher");
  Recorder& watch = recorded(watcher, "watch");
  t.frame();
  journal.clear();

  bool existedLaterInFrame = false;
  watch.onUpdateHook = [&] {
    // root and child are gone after frame 2, so the hook must not use them in a later one.
    if (t.engine.time().frameCount() != 2) return;
    root.destroy();
    EXPECT_TRUE(root.destroyPending());
    EXPECT_TRUE(child.destroyPending());
    root.destroy();  // twice is harmless
  };
  // Runs during the teardown, when both references must still find their targets. The flag starts
  // false, so it also shows that the hook ran.
  rootRecorder.onDestroyHook = [&] { existedLaterInFrame = rootRef.exists() && childRecorder.exists(); };
  t.frame();
  EXPECT_TRUE(existedLaterInFrame);
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(rootRef.get(), nullptr);
  EXPECT_FALSE(childRecorder.exists());
  // The update is there because the watcher, made last, calls destroy after root and child have
  // had theirs.
  EXPECT_EQ(stepsOf(journal, "root"), (Steps{"update", "disable", "destroy"}));
  EXPECT_EQ(stepsOf(journal, "child"), (Steps{"update", "disable", "destroy"}));
  EXPECT_EQ(t.scene().objectCount(), 1u);
  EXPECT_EQ(t.scene().roots().size(), 1u);
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObject) {
  SceneObject& host = t.scene().createObject("host");
  Recorder& r = recorded(host, "r");
  Ref<Recorder> ref = r;
  t.frame();
  r.destroy();
  EXPECT_TRUE(ref.exists());
  // The pending component exists until the end of this frame but gets no further update: the steps
  // below list just one.
  t.frame();
  EXPECT_FALSE(ref.exists());
  EXPECT_EQ(host.getComponent<Recorder>(), nullptr);
  EXPECT_TRUE(t.scene().find("host"));
  EXPECT_EQ(stepsOf(journal, "r"), (Steps{"create", "enable", "start", "update", "disable", "destroy"}));
}

TEST_F(SceneTest, ChildMovedAwayFromADestroyedParentIsNotLeftHalfDestroyed) {
  SceneObject& parent = t.scene().createObject("parent");
  SceneObject& child = t.scene().createObject("child", &parent.transform());
  recorded(child, "child");
  Ref<SceneObject> childRef = child;
  t.frame();
  parent.destroy();
  child.transform().setParent(nullptr);
  t.frame();
  // Destroy covers the tree as it was when it was called: the child goes with its parent.
  EXPECT_FALSE(childRef.exists());
  EXPECT_EQ(t.scene().objectCount(), 0u);
  EXPECT_EQ(stepsOf(journal, "child").back(), "destroy");
}

TEST_F(SceneTest, StepsOfDestroyedComponentsMayDestroyMore) {
  SceneObject& a = t.scene().createObject("a");
  SceneObject& b = t.scene().createObject("b");
  Ref<SceneObject> bRef = b;
  // b is destroyed while the end-of-frame teardown is already running, and that same teardown must
  // take it too: after one frame the scene is empty.
  recorded(a, "a").onDestroyHook = [&] { b.destroy(); };
  t.frame();
  a.destroy();
  t.frame();
  EXPECT_FALSE(bRef.exists());
  EXPECT_EQ(t.scene().objectCount(), 0u);
}

class Thrower : public engine::Component {
 protected:
  void onUpdate() override { throw std::runtime_error("bad frame"); }
};

TEST_F(SceneTest, StepThatThrowsIsLoggedAndTheFrameGoesOn) {
  SceneObject& bad = t.scene().createObject("bad");
  bad.addComponent<Thrower>();
  SceneObject& good = t.scene().createObject("good");
  recorded(good, "good");
  t.frames(2);
  EXPECT_EQ(stepsOf(journal, "good"), (Steps{"create", "enable", "start", "update", "update"}));
  // One error per frame: a component that threw is kept and called again in the next frame. Its
  // object was made before good, whose updates still run.
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "bad frame"));
  EXPECT_EQ(log.entries().back().context, "bad");
}

TEST_F(SceneTest, LookupsByNameAndComponentType) {
  SceneObject& root = t.scene().createObject("root");
  SceneObject& hidden = t.scene().createObject("hidden", &root.transform());
  Recorder& deep = recorded(hidden, "deep");
  hidden.setActive(false);
  // hidden is inactive, so the search passes over it unless told to include inactive objects.
  // getComponentInParent begins with the object itself and finds deep although it is inactive.
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &deep);
  EXPECT_EQ(hidden.getComponentInParent<Recorder>(), &deep);
  EXPECT_EQ(t.scene().findObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(t.scene().findObjectsOfType<Recorder>(true).size(), 1u);
  EXPECT_EQ(t.scene().find("hidden"), nullptr);
  hidden.setActive(true);
  EXPECT_EQ(t.scene().findObjectOfType<Recorder>(), &deep);
  EXPECT_EQ(root.transform().find("hidden"), &hidden.transform());
  EXPECT_EQ(root.transform().child(0), &hidden.transform());
  // The one child has index 0; the index past it gives null and an error in the log.
  EXPECT_EQ(root.transform().child(1), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "out of range"));
}

TEST_F(SceneTest, InstantiateMakesAFreshCopyAtAPositionRotationAndParent) {
  int builds = 0;
  ObjectTemplate piece("Piece", [&](SceneObject& root) {
    // The builder runs once per copy, so the counter gives the number of copies and names their
    // recorders apart.
    ++builds;
    t.scene().createObject("Model", &root.transform()).transform().setLocalPosition({0, 1, 0});
    recorded(root, "piece" + std::to_string(builds));
  });
  SceneObject& board = t.scene().createObject("Board");
  board.transform().setPosition({10, 0, 0});
  board.transform().setLocalScale(glm::vec3(2.0f));
  const glm::quat turn = engine::quatFromEulerDegrees({0, 90, 0});

  // Position and rotation are world values despite the parent: with the board at x = 10 and scale
  // 2, the copy's local position becomes (-4.5, 1, 1.5). Taken as local, (1, 2, 3) would land at
  // (12, 4, 6).
  Recorder* first = t.scene().instantiateAs<Recorder>(piece, glm::vec3(1, 2, 3), turn, &board.transform());
  SceneObject& second = t.scene().instantiate(piece);
  ASSERT_NE(first, nullptr);
  SceneObject& copy = first->sceneObject();
  EXPECT_EQ(builds, 2);
  EXPECT_NE(&copy, &second);
  EXPECT_EQ(copy.name(), "Piece");
  EXPECT_EQ(copy.transform().parent(), &board.transform());
  const glm::vec3 p = copy.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  // q and -q are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), turn)), 1.0f, 1e-6f);
  EXPECT_EQ(second.transform().parent(), nullptr);
  EXPECT_EQ(second.transform().childCount(), 1);

  EXPECT_EQ(t.scene().instantiateAs<Thrower>(piece), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "no component of the requested type"));
  // instantiate returns a reference, so a template without a builder still yields an object, just
  // one without components.
  SceneObject& empty = t.scene().instantiate(ObjectTemplate());
  EXPECT_TRUE(empty.components().empty());
  EXPECT_TRUE(log.contains(LogLevel::Error, "never set"));
}

}  // namespace
