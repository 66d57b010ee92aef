// Presenters and views: binding at creation, hiding at creation, showing and hiding, and sending
// upward with and without a manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/core/BaseManager.h"
#include "framework/ui/BasePresenter.h"
#include "framework/ui/BaseView.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::SceneObject;
using tq::vorn::framework::core::BaseEventArgs;
using tq::vorn::framework::core::BaseManager;
using tq::vorn::framework::ui::BasePresenter;
using tq::vorn::framework::ui::BaseView;

// Carries no data; the receivers below just count arrivals.
struct Choice : BaseEventArgs {};

class ScreenView final : public BaseView {
 public:
  // Counts the calls so that a second binding can be told from the first.
  int initializeCalls = 0;
  BasePresenter* boundTo() const { return _presenter.get(); }

 protected:
  void Initialize() override { ++initializeCalls; }
};

class ScreenPresenter final : public BasePresenter {
 public:
  int received = 0;
  void Receive(const BaseEventArgs&) override { ++received; }
};

class Manager final : public BaseManager {
 public:
  int received = 0;
  void Receive(const BaseEventArgs&) override { ++received; }
  // Reads the base's list of receivers, which is how a test sees whether a presenter was
  // registered.
  std::size_t childCount() const { return receivables.size(); }
};

struct PresenterTest : ::testing::Test {
  testing_support::TestEngine t;
  // Declared after the engine, so it is destroyed before it.
  CaptureSink log;

  // A visible screen object with its view, and a presenter pointing at it, built as one construction
  // the way a scene is.
  std::pair<ScreenPresenter*, ScreenView*> makeScreen() {
    // The view pointer is set after addComponent, yet the binding at creation has to find it. The
    // creation steps therefore wait until this object goes out of scope at the return; without it
    // the presenter would report a missing view.
    engine::Scene::Construction construction(t.scene());
    SceneObject& screen = t.scene().createObject("Screen");
    auto& view = screen.addComponent<ScreenView>();
    auto& presenter = t.scene().createObject("Presenter").addComponent<ScreenPresenter>();
    presenter.view = &view;
    // Both components belong to the scene, so the pointers hold for as long as the fixture's
    // engine does.
    return {&presenter, &view};
  }
};

TEST_F(PresenterTest, AtCreationTheViewHidesItselfAndThePresenterBindsIt) {
  auto [presenter, view] = makeScreen();
  EXPECT_FALSE(view->sceneObject().activeSelf());
  EXPECT_EQ(view->boundTo(), presenter);
  EXPECT_EQ(view->initializeCalls, 1);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PresenterTest, ShowAndHideSetTheViewObjectsActivityAndRepeatingChangesNothing) {
  auto [presenter, view] = makeScreen();
  presenter->ShowView();
  presenter->ShowView();
  EXPECT_TRUE(view->sceneObject().activeSelf());
  // Still the one call from creation: showing the view does not initialise it again.
  EXPECT_EQ(view->initializeCalls, 1);
  presenter->HideView();
  presenter->HideView();
  EXPECT_FALSE(view->sceneObject().activeSelf());
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PresenterTest, InjectPresenterBindsAndInitializesAgain) {
  auto [presenter, view] = makeScreen();
  // This presenter has no view of its own and is created outside a construction scope, so it logs
  // a binding error; the test leaves the log unchecked for that reason.
  auto& other = t.scene().createObject("Other").addComponent<ScreenPresenter>();
  view->InjectPresenter(&other);
  EXPECT_EQ(view->boundTo(), &other);
  // One call from creation and one from the injection.
  EXPECT_EQ(view->initializeCalls, 2);
}

TEST_F(PresenterTest, UpwardWithoutManagerLogsOneErrorAndDropsTheEvent) {
  auto [presenter, view] = makeScreen();
  presenter->BroadcastUpward(Choice{});
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"UIManager not initialized (UIManager.Awake) to [ScreenPresenter]"}));
  // The total is checked as well as the errors, so an additional warning or info line would fail
  // the test.
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(PresenterTest, InjectedManagerGetsTheEventsAndASecondManagerIsRefused) {
  auto [presenter, view] = makeScreen();
  auto& manager = t.scene().createObject("UI").addComponent<Manager>();
  auto& other = t.scene().createObject("Other").addComponent<Manager>();
  presenter->InjectManager(&manager);
  // The first manager stays. The second is turned away before it registers the presenter, which is
  // why its child count remains 0.
  presenter->InjectManager(&other);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"[_manager] already added to [ScreenPresenter]"}));
  EXPECT_EQ(manager.childCount(), 1u);
  EXPECT_EQ(other.childCount(), 0u);

  // One injection links both directions: the presenter's event goes up to the manager, and the
  // manager's event comes down to the presenter. Counts of exactly 1 also show that neither sender
  // receives its own event back.
  presenter->BroadcastUpward(Choice{});
  manager.BroadcastDownward(Choice{});
  EXPECT_EQ(manager.received, 1);
  EXPECT_EQ(presenter->received, 1);
}

TEST_F(PresenterTest, PresenterWithoutViewReportsInsteadOfCrashing) {
  // No construction scope here, so the creation steps run at once with the view unset, and the
  // first of the three errors is already logged when this line is done.
  auto& presenter = t.scene().createObject("Presenter").addComponent<ScreenPresenter>();
  presenter.ShowView();
  presenter.HideView();
  EXPECT_EQ(log.errors().size(), 3u);  // binding at creation, showing, hiding
  EXPECT_NE(log.errors()[0].find("[view] of [ScreenPresenter] is not set"), std::string::npos);
}

}  // namespace
