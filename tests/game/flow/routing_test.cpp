// The game scene's wiring and routing, with stand-ins for the board-level managers and the screens:
// board events climb to the game manager, cross to the UI manager and descend to the presenters; the
// player's choices climb from a presenter, cross to the game manager and descend to the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/key_value_store.h"
#include "framework/core/ClassName.h"
#include "framework/ui/BaseView.h"
#include "game/flow/AppInitializier.h"
#include "game/flow/GameEvents.h"
#include "game/flow/IModelInjectable.h"
#include "tests/support/test_engine.h"

namespace {

using engine::CaptureSink;
using engine::SceneObject;
using tq::vorn::framework::core::BaseEventArgs;
using tq::vorn::framework::core::BaseManager;
using tq::vorn::framework::core::ClassNameOf;
using tq::vorn::framework::ui::BasePresenter;
using tq::vorn::framework::ui::BaseView;
using namespace tq::vorn::game;
using Journal = std::vector<std::string>;

// Writes "<who>:<event class>".
struct Recording {
  // The journal is held by reference, so recorders given the same one write into a single sequence
  // and the order between them can be compared. It has to be alive whenever an event is delivered
  // to the recorder.
  Recording(Journal& journal, std::string who) : journal(journal), who(std::move(who)) {}
  // The event comes in as its base class, yet the entry carries the concrete class: an
  // EventRetryLevel reaching "Game" is written as "Game:EventRetryLevel".
  void record(const BaseEventArgs& e) const { journal.push_back(who + ":" + ClassNameOf(e)); }
  Journal& journal;
  std::string who;
};

// The inherited Recording constructor takes the journal and the name, and AppManager is
// default-constructed beside it, so the real manager's routing stays in play. The game and UI
// recorders are built the same way.
class RecordingAppManager final : public AppManager, Recording {
 public:
  using Recording::Recording;
  void Receive(const BaseEventArgs& e) override {
    record(e);
    AppManager::Receive(e);
  }
};

class RecordingGameManager final : public GameManager, Recording {
 public:
  using Recording::Recording;
  // Recording comes before the real Receive because forwarding happens inside that call. The other
  // way round, the receivers further along would be listed ahead of the manager that passed the
  // event on.
  void Receive(const BaseEventArgs& e) override {
    record(e);
    GameManager::Receive(e);
  }
};

class RecordingUIManager final : public UIManager, Recording {
 public:
  using Recording::Recording;
  void Receive(const BaseEventArgs& e) override {
    record(e);
    UIManager::Receive(e);
  }
};

// Stands in for the board manager and the drag manager.
class StandInBoardManager final : public BaseManager, public IModelInjectable, Recording {
 public:
  using Recording::Recording;
  // The event is written down and goes no further, unless rebuildsOnRestart asks for a nested
  // send.
  void Receive(const BaseEventArgs& e) override {
    record(e);
    // A rebuild sends its own events from inside the restart, as the board does.
    if (rebuildsOnRestart && dynamic_cast<const EventRestartLevel*>(&e)) BroadcastUpward(EventCreateLevel{});
  }
  void InjectModel(std::shared_ptr<GameModel> gameModel) override { _gameModel = std::move(gameModel); }
  // Sends through the board group's mediator as someone outside it would, so every member hears it.
  void BroadcastToTheWholeGroup(const BaseEventArgs& e) { _mediator->Broadcast(nullptr, e); }

  // Off by default, so that in the plain routing tests a restart ends at the board group.
  bool rebuildsOnRestart = false;
  // Sampled in onCreate: by the time a test can look, the model is there whether it came before or
  // after the creation step.
  bool hadModelAtCreation = false;
  Journal* creations = nullptr;  // where the creation step writes who ran it
  std::shared_ptr<GameModel> _gameModel;

 protected:
  // Runs when the object is made active, not when the component is added, which is why the journal
  // pointer can still be set after addComponent.
  void onCreate() override {
    hadModelAtCreation = _gameModel != nullptr;
    if (creations) creations->push_back(who);
  }
};

class StandInView final : public BaseView {
 protected:
  void Initialize() override {}
};

class StandInPresenter final : public BasePresenter, public IModelInjectable, Recording {
 public:
  using Recording::Recording;
  // Ends the route: the event is written down without a call to BasePresenter, so no screen
  // changes here in answer to it.
  void Receive(const BaseEventArgs& e) override { record(e); }
  void InjectModel(std::shared_ptr<GameModel> gameModel) override { _gameModel = std::move(gameModel); }
  std::shared_ptr<GameModel> _gameModel;
};

struct RoutingTest : ::testing::Test {
  testing_support::TestEngine t;
  // In place before SetUp runs, so whatever the scene logs while it is created is captured too.
  CaptureSink log;
  Journal journal;
  // Kept apart from the journal so that creation steps do not mix with the event lists the tests
  // compare exactly.
  Journal creations;

  AppInitializier* root = nullptr;
  RecordingAppManager* app = nullptr;
  RecordingGameManager* game = nullptr;
  RecordingUIManager* ui = nullptr;
  StandInBoardManager* board = nullptr;
  StandInBoardManager* drag = nullptr;
  StandInPresenter* gamePlay = nullptr;
  StandInPresenter* fail = nullptr;
  StandInPresenter* win = nullptr;

  // The name serves three times: screen("Fail") makes the objects FailView and FailPresenter and
  // records as "Fail". View and presenter sit on separate objects, so hiding the view's object
  // leaves the presenter's own object as it was.
  StandInPresenter& screen(const std::string& name) {
    auto& view = t.scene().createObject(name + "View").addComponent<StandInView>();
    auto& presenter = t.scene().createObject(name + "Presenter").addComponent<StandInPresenter>(journal, name);
    presenter.view = &view;
    return presenter;
  }

  // The game scene, built as one construction: the board-level managers start inactive and the
  // views active, as the scene places them.
  void SetUp() override {
    // Open until SetUp returns. The references between the managers are assigned only at the
    // bottom, after the components are added, so the wiring finds them set only because it waits
    // for this scope to close.
    engine::Scene::Construction construction(t.scene());
    root = &t.scene().createObject("AppInitializier").addComponent<AppInitializier>();
    app = &t.scene().createObject("AppManager").addComponent<RecordingAppManager>(journal, "App");
    game = &t.scene().createObject("GameManager").addComponent<RecordingGameManager>(journal, "Game");
    SceneObject& boardObject = t.scene().createObject("DragLevelManager");
    // Must come before addComponent: on an active object the creation step would not wait for the
    // root to hand over the model and activate the board.
    boardObject.setActive(false);
    board = &boardObject.addComponent<StandInBoardManager>(journal, "Board");
    board->creations = &creations;
    SceneObject& dragObject = t.scene().createObject("DragManager");
    dragObject.setActive(false);
    drag = &dragObject.addComponent<StandInBoardManager>(journal, "Drag");
    drag->creations = &creations;
    ui = &t.scene().createObject("UIManager").addComponent<RecordingUIManager>(journal, "UI");
    gamePlay = &screen("GamePlay");
    fail = &screen("Fail");
    win = &screen("Win");

    root->_appManager = app;
    root->_gameManager = game;
    root->_uiManager = ui;
    game->_dragLevelManager = board;
    game->_dragManager = drag;
    ui->_gamePlayPresenter = gamePlay;
    ui->_failPresenter = fail;
    ui->_winPresenter = win;
  }
};

TEST_F(RoutingTest, CreationWiresOneModelActivatesTheBoardAndShowsTheGameplayScreenFirst) {
  ASSERT_TRUE(root->gameModel);
  for (const std::shared_ptr<GameModel>& given :
       {board->_gameModel, drag->_gameModel, gamePlay->_gameModel, fail->_gameModel, win->_gameModel})
    EXPECT_EQ(given, root->gameModel);
  EXPECT_TRUE(board->sceneObject().activeSelf());
  EXPECT_TRUE(drag->sceneObject().activeSelf());
  EXPECT_TRUE(board->hadModelAtCreation);
  EXPECT_TRUE(drag->hadModelAtCreation);
  // The board was added to the scene first, so this order comes from the activation and not from
  // the order of the objects.
  EXPECT_EQ(creations, (Journal{"Drag", "Board"})) << "the drag manager is made active first";
  EXPECT_EQ(t.engine.time().targetFrameRate(), 60);
  // The stored progress was normalised by the model the root made.
  EXPECT_TRUE(t.engine.store().hasKey("Level"));

  // The views start out active, so the wiring has already hidden this one; it takes the first
  // frame to show it, while the other two stay hidden.
  EXPECT_FALSE(gamePlay->view->sceneObject().activeSelf());
  t.frame();
  EXPECT_TRUE(gamePlay->view->sceneObject().activeSelf());
  EXPECT_FALSE(fail->view->sceneObject().activeSelf());
  EXPECT_FALSE(win->view->sceneObject().activeSelf());
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(RoutingTest, RootAndBoardGroupsDeliverInRegistrationOrder) {
  // An event class local to this test, which no routing table can know. Each receiver records it
  // and passes it no further, so the journal shows one hop at a time.
  struct Ping : BaseEventArgs {};
  // With a null sender nobody is left out, which gives the group's full order: the board first,
  // although the drag manager is activated first.
  board->BroadcastToTheWholeGroup(Ping{});
  EXPECT_EQ(journal, (Journal{"Board:Ping", "Drag:Ping"}));
  journal.clear();
  // Broadcast reaches the sender's own group without the sender: the game manager's Ping goes to
  // App and UI, the UI manager's to App and Game.
  game->Broadcast(Ping{});
  ui->Broadcast(Ping{});
  game->BroadcastDownward(Ping{});
  // A plain Broadcast from a board-level manager stays among its neighbours and does not climb to
  // the game manager.
  board->Broadcast(EventLevelType{1});
  drag->Broadcast(EventEndAnimation{});
  // Eight entries for five sends: two for each of the first three, then one each for the board and
  // the drag manager, which hear only each other.
  EXPECT_EQ(journal, (Journal{"App:Ping", "UI:Ping", "App:Ping", "Game:Ping", "Board:Ping", "Drag:Ping",
                              "Drag:EventLevelType", "Board:EventEndAnimation"}));
}

TEST_F(RoutingTest, BoardEventsClimbCrossAndDescendToThePresenters) {
  // The sends are stored as callables so that each runs after the journal has been cleared for it.
  const std::vector<std::pair<std::string, std::function<void()>>> sends = {
      {"EventLevelComplete", [&] { board->BroadcastUpward(EventLevelComplete{}); }},
      {"EventCreateLevel", [&] { board->BroadcastUpward(EventCreateLevel{}); }}};
  for (const auto& [e, send] : sends) {
    journal.clear();
    send();
    // Each name stands once. The board's neighbour is not told of an upward event, App hears it
    // without passing it on, and the UI manager sends it down without returning it to the root
    // group.
    EXPECT_EQ(journal, (Journal{"Game:" + e, "App:" + e, "UI:" + e, "GamePlay:" + e, "Fail:" + e, "Win:" + e})) << e;
  }
}

TEST_F(RoutingTest, PlayerChoicesClimbCrossAndDescendToTheBoard) {
  const std::vector<std::pair<std::string, std::function<void()>>> sends = {
      {"EventNextLevel", [&] { win->BroadcastUpward(EventNextLevel{}); }},
      {"EventRestartLevel", [&] { gamePlay->BroadcastUpward(EventRestartLevel{}); }},
      {"EventRetryLevel", [&] { fail->BroadcastUpward(EventRetryLevel{}); }}};
  for (const auto& [e, send] : sends) {
    journal.clear();
    send();
    // The sending presenter differs from case to case, yet the path is the same, and the other two
    // screens hear nothing of the choice.
    EXPECT_EQ(journal, (Journal{"UI:" + e, "App:" + e, "Game:" + e, "Board:" + e, "Drag:" + e})) << e;
  }
}

TEST_F(RoutingTest, LevelFailedCrossesFromTheGameManagerAndShowsOnTheUISide) {
  // The board sends it upward when the level can no longer be won.
  game->Receive(EventLevelFailed{});
  EXPECT_EQ(journal, (Journal{"Game:EventLevelFailed", "App:EventLevelFailed", "UI:EventLevelFailed",
                              "GamePlay:EventLevelFailed", "Fail:EventLevelFailed", "Win:EventLevelFailed"}));
  journal.clear();
  // Handed to the UI manager directly, the event only descends. If it crossed again from here, App
  // and Game would appear, and the two managers could pass it back and forth.
  ui->Receive(EventLevelFailed{});
  EXPECT_EQ(journal, (Journal{"UI:EventLevelFailed", "GamePlay:EventLevelFailed", "Fail:EventLevelFailed",
                              "Win:EventLevelFailed"}));
}

TEST_F(RoutingTest, EventsOutsideTheRoutingTablesAreIgnored) {
  game->Receive(EventPieceComplete{0.5f});
  ui->Receive(EventPieceComplete{0.5f});
  game->Receive(EventTutorial{});
  ui->Receive(EventCloseAllSlotsCursors{});
  ui->Receive(EventAccessibleSlotsControl{nullptr});
  std::vector<engine::Ref<Piece>> pieces;
  game->Receive(EventParentPiece{pieces});
  // Six calls, six entries: each event stops at the manager it was handed to.
  EXPECT_EQ(journal, (Journal{"Game:EventPieceComplete", "UI:EventPieceComplete", "Game:EventTutorial",
                              "UI:EventCloseAllSlotsCursors", "UI:EventAccessibleSlotsControl",
                              "Game:EventParentPiece"}));
  // Ignoring is silent at every log level, and since the log has been open since before SetUp,
  // creating the scene was silent as well.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(RoutingTest, ARestartRebuildReachesTheLevelLabelBeforeTheDragManagerHearsTheRestart) {
  board->rebuildsOnRestart = true;
  gamePlay->BroadcastUpward(EventRestartLevel{});
  // Delivery is nested, not queued. The board's EventCreateLevel runs its whole route, from Game
  // to the three presenters, inside the board's Receive; only when that returns does the restart
  // go on to the drag manager as the eleventh entry.
  EXPECT_EQ(journal, (Journal{"UI:EventRestartLevel", "App:EventRestartLevel", "Game:EventRestartLevel",
                              "Board:EventRestartLevel", "Game:EventCreateLevel", "App:EventCreateLevel",
                              "UI:EventCreateLevel", "GamePlay:EventCreateLevel", "Fail:EventCreateLevel",
                              "Win:EventCreateLevel", "Drag:EventRestartLevel"}));
}

// Does not use the fixture, whose SetUp would fill in every reference.
TEST(RoutingWiring, UnsetSceneReferencesAreReportedAndTheRestStillWires) {
  testing_support::TestEngine t;
  CaptureSink log;
  Journal journal;
  {
    engine::Scene::Construction construction(t.scene());
    auto& root = t.scene().createObject("AppInitializier").addComponent<AppInitializier>();
    auto& game = t.scene().createObject("GameManager").addComponent<RecordingGameManager>(journal, "Game");
    auto& ui = t.scene().createObject("UIManager").addComponent<RecordingUIManager>(journal, "UI");
    // Only these two are set. The errors about their own empty fields show that wiring went on
    // past the unset _appManager.
    root._gameManager = &game;
    root._uiManager = &ui;
  }
  t.frame();
  const std::vector<std::string> errors = log.errors();
  // The messages name the concrete class of the component, hence RecordingGameManager and not
  // GameManager.
  const std::vector<std::string> expected = {
      "[_appManager] of [AppInitializier] is not set; set it in the scene",
      "[_dragLevelManager] of [RecordingGameManager] is not set; set it in the scene",
      "[_dragManager] of [RecordingGameManager] is not set; set it in the scene"};
  // Looked up one by one, because the log also holds errors about the UI manager's fields and
  // their order is not at issue here.
  for (const std::string& message : expected)
    EXPECT_NE(std::find(errors.begin(), errors.end(), message), errors.end()) << message;
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[_gamePlayPresenter] of [RecordingUIManager] is not set"));
}

}  // namespace
