// A level in progress picked up after the game was ended: the real game scene on a user folder with
// its real store file, played through fingers by the player bot, ended at moments of play (the
// engine goes without a word to the game, as it does when the system kills it), and started again on
// the same folder.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/finger_script.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/analytics.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/FinishedPicture.h"
#include "game/board/Piece.h"
#include "game/board/SavedLevel.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/screens/WinView.h"
#include "scenes/play/player_bot.h"
#include "scenes/scenes.h"
#include "tests/support/level_data_folder.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

constexpr const char* kSavedKey = "LevelInProgress";
// Level 2 of data/: 4 x 4 cells, ten stacks to place and twelve in place from the start, three of
// them short of nine pieces, so stacks land on stacks already there; seven cells are left to complete.
constexpr int kLevel = 2;
constexpr long long kFrameBudget = 20000;

// A user folder of the test's own, removed with everything in it at the end.
struct UserFolder {
  UserFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / fmt::format("picstack-resume-{}-{}-{}", info->name(), ::getpid(), counter++);
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~UserFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path store() const { return path / "store.sqlite"; }
  fs::path path;
  static inline int counter = 0;
};

// The saved text as the store file holds it, read while no game runs on the folder.
std::optional<std::string> savedText(const UserFolder& user) {
  return engine::KeyValueStore::openFile(user.store())->getText(kSavedKey);
}

// One run of the game on the folder: from the game scene's load until the object goes.
class GameRun {
 public:
  GameRun(const fs::path& data, const UserFolder& user, std::optional<int> level = {}, std::optional<int> tutorial = {})
      : engine_(backend_, engine::EngineOptions{data, user.path, false, false}) {
    if (level) engine_.store().setInt("Level", *level);
    if (tutorial) engine_.store().setInt("Tutorial", *tutorial);
    engine_.analytics().initialize();
    scenes::registerScenes(engine_.scenes());
    engine_.scenes().load(scenes::kGameScene);
    engine_.runFrame();  // the load is carried out at the end of this frame
    engine_.runFrame();  // the board builds its level before its first frame, and this one draws it
    board_ = engine_.scene().findObjectOfType<DragLevelManager>();
    drag_ = engine_.scene().findObjectOfType<DragManager>();
  }

  engine::Engine& engine() { return engine_; }
  engine::HeadlessBackend& backend() { return backend_; }
  DragLevelManager& board() { return *board_; }
  DragManager& drag() { return *drag_; }
  scenes::PlayerBot& bot() { return bot_; }
  bool ready() const { return board_ && drag_ && !board_->_pieces.empty(); }

  void frame() {
    bot_.tick();
    engine_.runFrame();
  }
  // Plays on until `reached` holds after a frame; false when it never does.
  bool playUntil(const std::function<bool()>& reached, long long frames = kFrameBudget) {
    for (long long i = 0; i < frames; ++i) {
      frame();
      if (reached()) return true;
    }
    return false;
  }
  int drops() const { return bot_.reports().empty() ? 0 : bot_.reports().back().drops; }
  bool won() const { return !bot_.reports().empty() && bot_.reports().back().won; }

  std::vector<std::string> analytics() const {
    std::vector<std::string> out;
    for (const auto& e : engine_.analytics().storedEvents())
      out.push_back(std::string(engine::toString(e.status)) + " " + e.id);
    return out;
  }

 private:
  engine::HeadlessBackend backend_;
  engine::Engine engine_;
  DragLevelManager* board_ = nullptr;
  DragManager* drag_ = nullptr;
  scenes::PlayerBot bot_{engine_};
};

// The board as a player sees it, read from its slots, piece by piece: "board 7: 9 8 7 complete" for
// the stack on the board slot of SlotId 7 with its segment types in stack order, "spawn 1: ..." for
// a spawn slot, "waiting: ..." for each stack still to be dealt, and the count of completed cells.
std::vector<std::string> pictureOf(const DragLevelManager& board) {
  std::vector<std::string> out;
  const auto typesOf = [](const Piece& parent) {
    std::string types = fmt::format("{} (cell {})", static_cast<int>(parent.segmentType), parent.SlotId);
    for (const auto& p : parent.ContainPiece) types += " " + (p ? std::to_string(static_cast<int>(p->segmentType)) : "?");
    return types;
  };
  for (const auto& row : board._slots)
    for (const auto& slot : row)
      if (slot && slot->piece)
        out.push_back(fmt::format("board {}: {}{}", slot->SlotId, typesOf(*slot->piece),
                                  slot->piece->IsComplated ? " complete" : ""));
  for (std::size_t k = 0; k < board._SpawnSlots.size(); ++k)
    if (const Slot* slot = board._SpawnSlots[k].get(); slot && slot->piece)
      out.push_back(fmt::format("spawn {}: {}", k, typesOf(*slot->piece)));
  for (const auto& waiting : board._parentPieces)
    if (waiting) out.push_back("waiting: " + typesOf(*waiting));
  out.push_back(fmt::format("{} of {} cells complete", board._complatedPieceCount, board._pieceCount));
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Stacks the player still has to place: those on the spawn row and those to be dealt.
int stacksToPlace(const DragLevelManager& board) {
  int count = static_cast<int>(board._parentPieces.size());
  for (const auto& spawn : board._SpawnSlots) count += spawn && spawn->piece ? 1 : 0;
  return count;
}

// Every piece of every standing stack is on its slot, full size and at rest; every waiting one is hidden.
void expectAtRestAsDealt(DragLevelManager& board) {
  const auto standing = [&](const Slot& slot) {
    const Piece& parent = *slot.piece;
    EXPECT_EQ(parent.slot.get(), &slot);
    std::vector<const Piece*> pieces{&parent};
    for (const auto& p : parent.ContainPiece) pieces.push_back(p.get());
    for (const Piece* p : pieces) {
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->sceneObject().activeInHierarchy());
      EXPECT_LT(glm::distance(p->transform().position(), slot.transform().position()), 1e-4f) << "slot " << slot.SlotId;
      EXPECT_LT(glm::distance(p->transform().lossyScale(), glm::vec3(1.0f)), 1e-4f) << "slot " << slot.SlotId
                                                                                      << " grows in again";
      EXPECT_LT(glm::length(p->_piecesParent->transform().localPosition()), 1e-4f) << "slot " << slot.SlotId;
    }
  };
  for (const auto& row : board._slots)
    for (const auto& slot : row)
      if (slot && slot->piece) standing(*slot);
  for (const auto& spawn : board._SpawnSlots)
    if (spawn && spawn->piece) standing(*spawn);
  for (const auto& waiting : board._parentPieces) EXPECT_FALSE(waiting->sceneObject().activeSelf());
}

bool anyHolderAbove(const DragLevelManager& board, float height) {
  for (const auto& piece : board._pieces)
    if (piece && piece->_piecesParent && piece->_piecesParent->transform().localPosition().y > height) return true;
  return false;
}

// Runs `action` whenever a line containing `text` is logged, then hands the line on.
class AtLogLine final : public engine::LogSink {
 public:
  AtLogLine(std::string text, std::function<void()> action)
      : text_(std::move(text)), action_(std::move(action)), previous_(engine::log::setSink(this)) {}
  ~AtLogLine() override { engine::log::setSink(previous_); }
  AtLogLine(const AtLogLine&) = delete;
  AtLogLine& operator=(const AtLogLine&) = delete;
  void write(const engine::LogEntry& entry) override {
    if (entry.message.find(text_) != std::string::npos) action_();
    if (previous_) previous_->write(entry);
  }

 private:
  std::string text_;
  std::function<void()> action_;
  engine::LogSink* previous_;
};

// Moments of play the game may be ended at, each after a few stacks were placed.
struct Moment {
  const char* name;
  std::function<bool(GameRun&)> reached;
};

// A stack that is still growing in after being dealt.
bool growing(const DragLevelManager& board) {
  for (const auto& spawn : board._SpawnSlots)
    if (const Piece* p = spawn ? spawn->piece.get() : nullptr; p && p->transform().lossyScale().x < 1.0f - 1e-4f)
      return true;
  return false;
}

std::vector<Moment> moments() {
  const auto settled = [](GameRun& run) { return !run.drag().isTouching() && !run.drag().TweenDeSelectedPiece.isActive(); };
  // The bot queues a drag as it chooses it, so its count of drops is one ahead while that drag is under way.
  return {
      {"between two landings",
       [settled](GameRun& run) { return run.drops() >= 3 && settled(run) && !growing(run.board()); }},
      {"while the next stack grows in", [settled](GameRun& run) { return run.drops() >= 3 && settled(run) && growing(run.board()); }},
      {"while a stack is held", [](GameRun& run) { return run.drops() >= 4 && run.drag().isTouching(); }},
      {"during a flight", [](GameRun& run) { return run.drops() >= 3 && run.drag().TweenDeSelectedPiece.isActive(); }},
      // A bounce lifts holders to 1.2; a held stack's are at 0.8.
      {"during a bounce", [settled](GameRun& run) { return run.drops() >= 3 && settled(run) && anyHolderAbove(run.board(), 0.9f); }},
      {"in the frame a cell completes",
       [count = -1](GameRun& run) mutable {
         const int now = run.board()._complatedPieceCount;
         const bool completed = count >= 2 && now > count;
         count = now;
         return completed;
       }},
      // The plane that marks a completed cell grows for a second after the landing.
      {"while a completed cell glows",
       [](GameRun& run) { return run.drops() >= 5 && run.engine().scene().find("NeonPlane") != nullptr; }},
  };
}

TEST(ResumeLevel, TheBoardIsTheLastSettledOneWhereverPlayWasEndedAndPlaysOnToItsWin) {
  for (const Moment& moment : moments()) {
    SCOPED_TRACE(moment.name);
    engine::CaptureSink log;
    UserFolder user;
    std::vector<std::string> before;
    int dropsBefore = 0;
    {
      GameRun first(PICSTACK_DATA_DIR, user, kLevel, 1);
      ASSERT_TRUE(first.ready());
      ASSERT_TRUE(first.playUntil([&] { return moment.reached(first); })) << first.bot().problem();
      before = pictureOf(first.board());
      dropsBefore = first.drops();

    }
    ASSERT_TRUE(savedText(user).has_value());

    GameRun second(PICSTACK_DATA_DIR, user);
    ASSERT_TRUE(second.ready());
    EXPECT_EQ(joined(pictureOf(second.board())), joined(before));
    // The first frame that shows the board shows it as it was left, not dealt in again.
    expectAtRestAsDealt(second.board());
    EXPECT_TRUE(second.engine().input().enabled());
    // Nothing of a finish shows over a level picked up in play: no win screen, no clean picture.
    const auto* finished = second.engine().scene().findObjectOfType<tq::vorn::game::FinishedPicture>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->Shown(), 0.0f);
    const auto* winView = second.engine().scene().findObjectOfType<tq::vorn::game::WinView>(true);
    ASSERT_NE(winView, nullptr);
    EXPECT_FALSE(winView->sceneObject().activeSelf());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                             fmt::format("level {} resumed where it was left: {} of {} cells complete, {} stacks to place",
                                         kLevel, second.board()._complatedPieceCount, second.board()._pieceCount,
                                         stacksToPlace(second.board()))));
    const int toPlace = stacksToPlace(second.board());
    ASSERT_TRUE(second.playUntil([&] { return second.won(); })) << second.bot().problem();
    EXPECT_EQ(second.drops(), toPlace) << "placed before: " << dropsBefore;
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    EXPECT_EQ(log.warnings(), std::vector<std::string>{});
  }
}

TEST(ResumeLevel, IsTheSameAttemptToAnalyticsAndItsWinIsRecordedOnce) {
  engine::CaptureSink log;
  UserFolder user;
  {
    GameRun first(PICSTACK_DATA_DIR, user, kLevel, 1);
    ASSERT_TRUE(first.playUntil([&] { return first.drops() >= 2; }));
  }
  GameRun second(PICSTACK_DATA_DIR, user);
  // The store as it is when the win reaches the analytics log: the won board is kept already, so a
  // kill right after that write starts again on the win, not on a board whose win would be reported
  // twice.
  std::vector<int> completedAtWin;
  AtLogLine watch("analytics: progression Complete", [&] {
    const auto read = tq::vorn::game::ReadSavedLevel(second.engine().store().getText(kSavedKey).value_or(""));
    completedAtWin.push_back(read.level ? read.level->Completed : -1);
  });
  ASSERT_TRUE(second.playUntil([&] { return second.won(); }));
  const std::string id = fmt::format("LevelID {:05d}", kLevel);
  EXPECT_EQ(second.analytics(), (std::vector<std::string>{"Start " + id, "Complete " + id}));
  EXPECT_EQ(completedAtWin, (std::vector<int>{second.board()._pieceCount}));
}

// Plays level kLevel to its win in a first run, ended at a moment after the win; the next run on
// the folder must start on that win.
struct AfterTheWin {
  const char* name;
  long long framesAfterWin;  // frames run after the frame the last cell completed in
};

TEST(ResumeLevel, AGameEndedAfterItsLastCellStartsAgainOnItsWinScreen) {
  constexpr float kSecond = 60.0f;
  const AfterTheWin moments[] = {
      {"in the frame of the win", 0},
      {"in the wait before the win screen", static_cast<long long>(1.5f * kSecond)},
      {"on the win screen", static_cast<long long>(4.0f * kSecond)},
  };
  const std::string id = fmt::format("LevelID {:05d}", kLevel);
  for (const AfterTheWin& moment : moments) {
    SCOPED_TRACE(moment.name);
    engine::CaptureSink log;
    UserFolder user;
    std::vector<std::string> won;
    {
      GameRun first(PICSTACK_DATA_DIR, user, kLevel, 1);
      ASSERT_TRUE(first.playUntil([&] { return first.board().IsWon(); })) << first.bot().problem();
      // The player looks at the win and does not go on.
      for (long long i = 0; i < moment.framesAfterWin; ++i) first.engine().runFrame();
      won = pictureOf(first.board());
    }
    GameRun second(PICSTACK_DATA_DIR, user);
    ASSERT_TRUE(second.ready());
    EXPECT_EQ(joined(pictureOf(second.board())), joined(won));
    EXPECT_TRUE(second.board().IsWon());
    expectAtRestAsDealt(second.board());
    for (const auto& piece : second.board()._pieces) EXPECT_FALSE(piece->CanBePickedUp());
    const engine::SceneObject* winView = second.engine().scene().find("WinView");
    ASSERT_NE(winView, nullptr);
    EXPECT_TRUE(winView->activeSelf()) << "the first frame shows the win screen";
    const auto* finished = second.engine().scene().findObjectOfType<tq::vorn::game::FinishedPicture>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->Shown(), 1.0f) << "and the clean picture";
    // The win's sound and haptic were the moment of the win; the log holds it once.
    EXPECT_EQ(second.backend().haptics().count(engine::HapticPreset::Success), 0);
    EXPECT_TRUE(second.backend().audio().oneShots().empty());
    EXPECT_EQ(second.analytics(), (std::vector<std::string>{"Start " + id, "Complete " + id}));
    EXPECT_EQ(second.engine().store().getInt("Level"), kLevel);

    // Next goes on as from the win it was.
    ASSERT_TRUE(second.playUntil([&] { return second.bot().reports().size() == 2; }));
    EXPECT_EQ(second.bot().reports().front().drops, 0);
    EXPECT_EQ(second.engine().store().getInt("Level"), kLevel + 1);
    EXPECT_EQ(second.engine().store().getText(kSavedKey), std::nullopt);
    EXPECT_EQ(second.analytics().back(), fmt::format("Start LevelID {:05d}", kLevel + 1));
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    EXPECT_EQ(log.warnings(), std::vector<std::string>{});
  }
}

TEST(ResumeLevel, AWinKeptButNotYetReportedIsReportedOnceAtTheNextStart) {
  engine::CaptureSink log;
  UserFolder user;
  const fs::path analytics = user.path / engine::Analytics::kFileName;
  const fs::path beforeTheWin = user.path.parent_path() / (user.path.filename().string() + "-analytics");
  {
    GameRun first(PICSTACK_DATA_DIR, user, kLevel, 1);
    ASSERT_TRUE(first.playUntil([&] { return first.drops() >= 2 && !first.drag().TweenDeSelectedPiece.isActive(); }));
  }
  // The log as it was before the win: what a kill between keeping the win and reporting it leaves.
  fs::copy_file(analytics, beforeTheWin, fs::copy_options::overwrite_existing);
  {
    GameRun second(PICSTACK_DATA_DIR, user);
    ASSERT_TRUE(second.playUntil([&] { return second.board().IsWon(); }));
  }
  fs::copy_file(beforeTheWin, analytics, fs::copy_options::overwrite_existing);
  fs::remove(beforeTheWin);
  const std::string id = fmt::format("LevelID {:05d}", kLevel);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    GameRun next(PICSTACK_DATA_DIR, user);
    ASSERT_TRUE(next.ready());
    EXPECT_TRUE(next.board().IsWon());
    EXPECT_EQ(next.analytics(), (std::vector<std::string>{"Start " + id, "Complete " + id}));
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(ResumeLevel, AResumedFirstLevelSkipsTheDemonstrationAndItsHints) {
  engine::CaptureSink log;
  UserFolder user;
  std::vector<std::string> before;
  {
    // The demonstration places the first stack; the player places two more.
    GameRun first(PICSTACK_DATA_DIR, user, 0, 0);
    ASSERT_TRUE(first.playUntil([&] { return first.drops() >= 2 && !first.drag().TweenDeSelectedPiece.isActive(); }));
    before = pictureOf(first.board());
  }
  GameRun second(PICSTACK_DATA_DIR, user);
  ASSERT_TRUE(second.ready());
  EXPECT_EQ(joined(pictureOf(second.board())), joined(before));
  EXPECT_TRUE(second.engine().input().enabled()) << "the player's fingers work from the first frame";
  bool handShown = false;
  bool hintShown = false;
  for (int i = 0; i < 400; ++i) {
    second.engine().runFrame();
    handShown = handShown || second.drag().tut_Hand->sceneObject().activeInHierarchy();
    hintShown = hintShown || second.drag().TutorialImage->activeSelf();
    EXPECT_TRUE(second.engine().input().enabled()) << "frame " << i;
  }
  EXPECT_FALSE(handShown);
  EXPECT_FALSE(hintShown);
  EXPECT_EQ(second.engine().store().getInt("Tutorial"), 0) << "the tutorial is done only at the next level";
  ASSERT_TRUE(second.playUntil([&] { return second.won(); })) << second.bot().problem();
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// A level played up to a few landings, then ended; `change` alters what the folder holds before the
// next start, which must drop the saved level with the warning and deal the level afresh.
struct Mismatch {
  const char* name;
  std::function<void(engine::KeyValueStore& store, const fs::path& data)> change;
  const char* warning;
};

TEST(ResumeLevel, ASavedLevelThatDoesNotMatchIsDroppedWithAWarningAndTheLevelIsDealtAfresh) {
  // A level file of the test's own, so that one case can change it: level 2's, as in data/.
  std::ifstream source(fs::path(PICSTACK_DATA_DIR) / "LevelDatas" / "LevelData_0002.json");
  std::stringstream levelText;
  levelText << source.rdbuf();
  // A saved level edited as a record.
  const auto editSaved = [](const std::function<void(nlohmann::json&)>& edit) {
    return [edit](engine::KeyValueStore& store, const fs::path&) {
      nlohmann::json saved = nlohmann::json::parse(store.getText(kSavedKey).value_or("{}"));
      edit(saved);
      store.setText(kSavedKey, saved.dump());
    };
  };
  // The board makes a piece of every number of every list but the last (the cell).
  const nlohmann::json level = nlohmann::json::parse(levelText.str());
  int pieces = 0;
  for (const char* lists : {"LevelData", "FullSlots"})
    for (const auto& list : level.at(lists)) pieces += static_cast<int>(list.size()) - 1;
  const std::string pastTheLastPiece = fmt::format("Board[0] names piece {0}, and the board has {0}", pieces);
  // The spawn row's length is the board's, as the game builds it.
  const int spawnSlots = [&] {
    testing_support::LevelDataFolder data(PICSTACK_DATA_DIR, {{2, levelText.str()}});
    UserFolder fresh;
    GameRun reference(data.path(), fresh, kLevel, 1);
    return static_cast<int>(reference.board()._SpawnSlots.size());
  }();
  const std::string pastTheLastSpawnSlot =
      fmt::format("Spawn[0] stands on spawn slot {0}, and the board has {0}", spawnSlots);
  const Mismatch cases[] = {
      {"another level stored", [](engine::KeyValueStore& store, const fs::path&) { store.setInt("Level", 3); },
       "the saved level in progress is of level 2, not of the stored level 3; it is dropped and level 3 starts afresh"},
      {"the level file changed",
       [&](engine::KeyValueStore&, const fs::path& data) {
         std::ofstream(data / "LevelDatas" / "LevelData_0002.json") << levelText.str() << "\n";
       },
       "was played on another LevelDatas/LevelData_0002.json than the data folder holds now; it is dropped and "
       "level 2 starts afresh"},
      {"the text damaged", [](engine::KeyValueStore& store, const fs::path&) { store.setText(kSavedKey, "{\"Vers"); },
       "the saved level in progress cannot be read: it is not JSON"},
      {"the text nested 70,000 deep",
       [](engine::KeyValueStore& store, const fs::path&) {
         store.setText(kSavedKey, "{\"Version\":" + std::string(70000, '[') + std::string(70000, ']') + "}");
       },
       "the saved level in progress cannot be read: it nests deeper than 8 levels"},
      // Saved boards that do not fit the level: each would put a piece where the game cannot.
      {"a piece the board does not have", editSaved([](nlohmann::json& j) { j["Board"][0]["Pieces"].push_back(900); }),
       "Board[0] names piece 900, and the board has"},
      {"the piece one past the last",
       editSaved([pieces](nlohmann::json& j) { j["Board"][0]["Pieces"].push_back(pieces); }), pastTheLastPiece.c_str()},
      {"the spawn slot one past the last",
       editSaved([spawnSlots](nlohmann::json& j) { j["Spawn"][0]["Slot"] = spawnSlots; }), pastTheLastSpawnSlot.c_str()},
      {"a piece twice",
       editSaved([](nlohmann::json& j) { j["Board"][0]["Pieces"].push_back(j["Board"][0]["Pieces"][0]); }),
       "Board[0] names piece"},
      {"a piece left out", editSaved([](nlohmann::json& j) { j["Board"][0]["Pieces"].erase(1); }), "is in no stack"},
      {"stacks on each other's cells",
       editSaved([](nlohmann::json& j) { std::swap(j["Board"][0]["Slot"], j["Board"][1]["Slot"]); }),
       "Board[0] stands on board slot"},
      {"every cell complete", editSaved([](nlohmann::json& j) { j["Completed"] = 7; }),
       "it counts 7 cells complete where"},
      {"more cells complete than the level has", editSaved([](nlohmann::json& j) { j["Completed"] = 8; }),
       "it counts 8 cells complete of the 7 that win the level"},
      {"a short stack marked complete", editSaved([](nlohmann::json& j) {
         for (auto& stack : j["Board"])
           if (stack["Pieces"].size() < 9) {
             stack["Complete"] = true;
             j["Completed"] = j["Completed"].get<int>() + 1;
             break;
           }
       }),
       "is complete with"},
      {"more stacks dealt than there are", editSaved([](nlohmann::json& j) { j["Dealt"] = 11; }),
       "it dealt 11 stacks of the 10 there are"},
      {"a stack placed before it was dealt",
       editSaved([](nlohmann::json& j) { j["Dealt"] = j["Dealt"].get<int>() - 1; }),
       "is in a stack before its stack was dealt"},
      {"a complete stack on the spawn row", editSaved([](nlohmann::json& j) { j["Spawn"][0]["Complete"] = true; }),
       "Spawn[0] is complete away from its cell"},
      // A count that is not the board's own would win the level with cells unfilled, or never.
      {"a count of complete cells above the board's",
       editSaved([](nlohmann::json& j) { j["Completed"] = j["Completed"].get<int>() + 1; }),
       "cells complete where its board has"},
      {"a stack of fewer than nine counted complete", editSaved([](nlohmann::json& j) {
         for (nlohmann::json& stack : j["Board"])
           if (stack["Pieces"].size() < 9 && !stack["Complete"].get<bool>()) {
             stack["Complete"] = true;
             j["Completed"] = j["Completed"].get<int>() + 1;
             return;
           }
       }),
       "is complete with"},
  };
  for (const Mismatch& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LevelDataFolder data(PICSTACK_DATA_DIR, {{2, levelText.str()}, {3, levelText.str()}});
    UserFolder user;
    engine::CaptureSink before;
    {
      GameRun first(data.path(), user, kLevel, 1);
      ASSERT_TRUE(first.playUntil([&] { return first.drops() >= 3 && !first.drag().TweenDeSelectedPiece.isActive(); }));
    }
    std::vector<std::string> dealt;
    {
      UserFolder fresh;
      GameRun reference(data.path(), fresh, kLevel, 1);
      dealt = pictureOf(reference.board());
    }
    {
      auto store = engine::KeyValueStore::openFile(user.store());
      c.change(*store, data.path());
    }

    engine::CaptureSink log;
    GameRun second(data.path(), user);
    ASSERT_TRUE(second.ready());
    ASSERT_EQ(log.warnings().size(), 1u) << joined(log.warnings());
    EXPECT_NE(log.warnings()[0].find(c.warning), std::string::npos) << log.warnings()[0];
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    const std::vector<std::string> infos = log.infos();
    const auto levelLines = std::count_if(infos.begin(), infos.end(),
                                          [](const std::string& line) { return line.find("| LevelData_") != std::string::npos; });
    EXPECT_EQ(levelLines, 1) << "the level file is read once: " << joined(infos);
    EXPECT_EQ(second.engine().store().getText(kSavedKey), std::nullopt) << "the saved level was dropped";
    EXPECT_EQ(joined(pictureOf(second.board())), joined(dealt));
    // Dealt afresh: the stacks grow in, and the level's start is reported.
    const Piece* first = second.board()._SpawnSlots[0]->piece.get();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->transform().lossyScale().x, 0.5f);
    EXPECT_EQ(second.analytics().back(), fmt::format("Start LevelID {:05d}", second.engine().store().getInt("Level")));
  }
}

TEST(ResumeLevel, RestartAndNextLevelLeaveNoSavedLevelAndAWinKeepsItsBoardUntilTheNextLevelIsStored) {
  engine::CaptureSink log;
  UserFolder user;
  GameRun run(PICSTACK_DATA_DIR, user, kLevel, 1);
  engine::KeyValueStore& store = run.engine().store();
  ASSERT_TRUE(run.playUntil([&] { return run.drops() >= 2 && !run.drag().TweenDeSelectedPiece.isActive(); }));
  ASSERT_TRUE(store.getText(kSavedKey).has_value());

  // The restart button, tapped by a finger.
  const engine::SceneObject* restart = run.engine().scene().find("RestartButton");
  ASSERT_NE(restart, nullptr);
  run.backend().tap(restart->getComponent<engine::RectTransform>()->screenBounds().center(), 3);
  run.engine().runFrame();
  run.engine().runFrame();
  EXPECT_EQ(store.getText(kSavedKey), std::nullopt) << "a restart leaves no saved level";
  EXPECT_EQ(run.board()._complatedPieceCount, 0);

  // The bot sees the level begin again once its gesture under way is over.
  ASSERT_TRUE(run.playUntil([&] { return run.bot().reports().size() == 2 && run.drops() >= 2; }));
  ASSERT_TRUE(run.playUntil([&] { return !run.drag().TweenDeSelectedPiece.isActive(); }));
  ASSERT_TRUE(store.getText(kSavedKey).has_value());
  ASSERT_TRUE(run.playUntil([&] { return run.won(); }));
  const auto kept = tq::vorn::game::ReadSavedLevel(store.getText(kSavedKey).value_or(""));
  ASSERT_TRUE(kept.level.has_value()) << "the win is kept";
  EXPECT_EQ(kept.level->Completed, run.board()._pieceCount);
  EXPECT_EQ(store.getInt("Level"), kLevel) << "the win screen waits for the player";

  // The next level is stored before the won board is let go of.
  std::vector<int> levelAtLetGo;
  run.board().OnLevelCleared.add([&] { levelAtLetGo.push_back(store.getInt("Level")); });
  ASSERT_TRUE(run.playUntil([&] { return run.bot().reports().size() == 3; }));
  EXPECT_EQ(store.getInt("Level"), kLevel + 1);
  EXPECT_EQ(store.getText(kSavedKey), std::nullopt);
  EXPECT_EQ(levelAtLetGo, std::vector<int>{kLevel + 1});
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(ResumeLevel, GoingToTheBackgroundSavesTheSettledBoardOfALevelInPlay) {
  engine::CaptureSink log;
  UserFolder user;
  GameRun run(PICSTACK_DATA_DIR, user, kLevel, 1);
  engine::KeyValueStore& store = run.engine().store();
  // As dealt, the level needs no saving: it is dealt the same again.
  run.backend().enterBackground();
  EXPECT_EQ(store.getText(kSavedKey), std::nullopt);

  ASSERT_TRUE(run.playUntil([&] { return run.drops() >= 2 && !run.drag().TweenDeSelectedPiece.isActive(); }));
  const std::optional<std::string> landed = store.getText(kSavedKey);
  ASSERT_TRUE(landed.has_value());
  // Mid-flight, the board saved is the one the stack left, brought up to date over an older text.
  ASSERT_TRUE(run.playUntil([&] { return run.drag().TweenDeSelectedPiece.isActive(); }));
  const std::vector<std::string> settled = pictureOf(run.board());
  store.setText(kSavedKey, "an older text");
  run.backend().enterBackground();
  EXPECT_EQ(store.getText(kSavedKey), landed);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  EXPECT_EQ(joined(pictureOf(run.board())), joined(settled));
}

}  // namespace
