// Playing and replacing levels: completion and the win, clearing, next/retry/restart, and bad data.

#include <cmath>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "tests/game/board/board_fixture.h"

namespace board_test {
namespace {

using engine::CaptureSink;
using engine::LogLevel;

// The entries of the game's own camera file, data/LevelDatas/Camera.json.
nlohmann::json DataCameraEntries() {
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. A missing file therefore gives an empty array, and the callers stop at their own
  // checks on the entries.
  std::ifstream file(fs::path(PICSTACK_DATA_DIR) / "LevelDatas" / "Camera.json");
  EXPECT_TRUE(file) << "data/LevelDatas/Camera.json";
  return file ? nlohmann::json::parse(file).at("CameraDatas") : nlohmann::json::array();
}

// Level 0 and a camera file in a temp folder. Declare it before the BoardWorld that reads from it:
// locals are destroyed in reverse order, so the folder is removed only after the world is gone.
struct Started {
  explicit Started(const char* level = kFiveStacks) {
    data.level(0, level);
    data.write("LevelDatas/Camera.json", kCameraFile);
  }
  TempDataFolder data;
};

TEST(PieceComplete, CountsShakesAndWinsAtTheLastCellInOrder) {
  Started s;
  BoardWorld w(s.data);
  w.start();
  DragLevelManager& b = *w.board;
  // The goal is the number of cells to complete, twelve on a 5 x 6 board, and each
  // EventPieceComplete counts as one.
  ASSERT_EQ(b._pieceCount, 12);
  // Drops what starting may have sent, so the journal checks below see only the effects of the
  // completion events.
  w.journal.clear();
  CaptureSink log;

  engine::Transform& cam = w.virtualCamera->sceneObject().transform();
  const glm::vec3 rest = cam.position();
  b.Receive(EventPieceComplete(0.2f));
  EXPECT_TRUE(log.contains(LogLevel::Info, "tamamlanan parça sayısı 1 gereken parça sayısı 12"));
  // The shake waits shakeTime (12 frames), then runs half a second (30 frames) through five turns, one
  // every 5 frames, up and down in turn, each at most 30 degrees off the vertical of a 0.05 swing that
  // fades by a fifth per turn; only the height changes, and the camera ends where it was.
  float lastTurn = 0.0f;
  // Frames 42 to 45 lie past the end of the shake and show that the camera stays at rest.
  for (int k = 1; k <= 45; ++k) {
    w.te.frame();
    const glm::vec3 p = cam.position();
    EXPECT_FLOAT_EQ(p.x, rest.x) << k;
    EXPECT_FLOAT_EQ(p.z, rest.z) << k;
    const float dy = p.y - rest.y;
    // Exact equality is meant: the height must be the starting value itself, not merely close to
    // it. This branch also takes frame 42, which would otherwise count as a sixth turn.
    if (k <= 12 || k >= 42) {
      EXPECT_EQ(dy, 0.0f) << "frame " << k;
    } else if ((k - 12) % 5 == 0) {
      // Frames 17, 22, 27, 32 and 37 are turns 1 to 5, with swings of 0.05, 0.04, 0.03, 0.02 and
      // 0.01. At frame 22 the height may be off by at most 0.04 and must be off by at least 0.04 x
      // cos 30°, about 0.035.
      const int turn = (k - 12) / 5;
      const float swing = 0.05f * static_cast<float>(6 - turn) / 5.0f;
      EXPECT_LE(std::abs(dy), swing + 1e-5f) << "turn " << turn;
      EXPECT_GE(std::abs(dy), swing * std::cos(glm::radians(30.0f)) - 1e-5f) << "turn " << turn;
      // The first turn may go either way, as there is no earlier one to compare with. From then
      // on, a negative product means opposite signs.
      if (turn > 1) {
        EXPECT_LT(dy * lastTurn, 0.0f) << "turn " << turn << " swings the other way";
      }
      lastTurn = dy;
    } else if (k == 41) {
      EXPECT_NE(dy, 0.0f) << "still on its way back";
    }
  }

  // Brings the count to 11, one short of the goal: nothing may be sent and no piece frozen yet.
  for (int i = 2; i <= 11; ++i) b.Receive(EventPieceComplete(0.0f));
  EXPECT_TRUE(log.contains(LogLevel::Info, "tamamlanan parça sayısı 11 gereken parça sayısı 12"));
  EXPECT_TRUE(w.journal.empty());
  for (const auto& p : b._pieces) EXPECT_TRUE(p->_selectableByFinger->enabled());

  // The win: the end wave's event first, then the report to analytics and the pieces frozen, then the
  // level complete across and up.
  const auto state = [&] {
    // The managers call this from inside Receive, so each journal entry records how many
    // completions were stored and whether the first piece could still be picked at that very
    // moment. That is what lets the journal prove the order of the steps, not just the order of
    // the events.
    int completes = 0;
    for (const auto& e : w.te.engine.analytics().storedEvents())
      completes += e.status == engine::ProgressionStatus::Complete;
    return "completes " + std::to_string(completes) +
           (b._pieces.front()->_selectableByFinger->enabled() ? " selectable" : " frozen");
  };
  w.parent->probe = state;
  w.sibling->probe = state;
  b.Receive(EventPieceComplete(0.0f));
  EXPECT_EQ(b._complatedPieceCount, 12);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"across:EventEndAnimation completes 0 selectable",
                                                 "across:EventLevelComplete completes 1 frozen",
                                                 "up:EventLevelComplete completes 1 frozen"}));
  const auto events = w.te.engine.analytics().storedEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().status, engine::ProgressionStatus::Complete);
  // The level number is padded to five digits, so level 0 reads 00000.
  EXPECT_EQ(events.back().id, "LevelID 00000");
  for (const auto& p : b._pieces) {
    EXPECT_FALSE(p->_selectableByFinger->enabled());
    EXPECT_FALSE(p->_dragTranslateAlong->enabled());
  }

  // The count can pass its goal: an event beyond it ends the level again, as the goal's own did.
  w.journal.clear();
  b.Receive(EventPieceComplete(0.0f));
  EXPECT_EQ(b._complatedPieceCount, 13);
  EXPECT_TRUE(log.contains(LogLevel::Info, "tamamlanan parça sayısı 13 gereken parça sayısı 12"));
  // Nothing was reset after the win, so the first entry already shows one completion and frozen
  // pieces, and a second completion is stored before the other two.
  EXPECT_EQ(w.journal, (std::vector<std::string>{"across:EventEndAnimation completes 1 frozen",
                                                 "across:EventLevelComplete completes 2 frozen",
                                                 "up:EventLevelComplete completes 2 frozen"}));
}

TEST(ClearLevel, LeavesNoPivotNoTweenAndNoObjectEvenDuringPopInAndNeonPlane) {
  Started s;
  BoardWorld w(s.data);
  w.te.frame();
  // Counted while the board is still inactive, so it holds the fixture's own objects and nothing
  // of a level. The count after clearing must come back to exactly this.
  const std::size_t baseline = w.te.scene().objectCount();
  w.start();
  DragLevelManager& b = *w.board;
  ASSERT_GT(w.countNamed("ReLoadAnim pivot"), 0);  // dealt pieces are still popping in
  Slot& slot = *b._slots[0][0];
  // Starts a second animation beside the pop-in, with two sounds attached, so that clearing has to
  // interrupt both.
  slot.CreateNeonPlane({b._parentPiecesTutorial[0]}, 1.0f, true, w.audio, {"Pop1", "a.wav"}, {"Pop2", "b.wav"},
                       w.model, 0.0f, true);
  w.te.frames(3);
  ASSERT_EQ(w.countNamed("NeonPlane"), 1);
  // A plain pointer is enough because destroyed objects stay readable until the next frame; it is
  // last used before that frame runs.
  const Piece* dealt = b._parentPiecesTutorial[0].get();
  ASSERT_NE(dealt->transform().parent(), &b.transform());  // under its pivot

  b.ClearLevel();
  // Checked before the next frame: a tween still active then would move objects that are about to
  // go.
  EXPECT_EQ(w.te.engine.tweens().activeCount(), 0u);
  EXPECT_TRUE(b._pieces.empty());
  EXPECT_TRUE(b._defaultCubes.empty());
  EXPECT_EQ(dealt->transform().parent(), &b.transform());  // put back before it goes
  // Objects marked for destruction leave the scene during this frame, so the counts are taken
  // after it.
  w.te.frame();
  EXPECT_EQ(w.countNamed("ReLoadAnim pivot"), 0);
  EXPECT_EQ(w.countNamed("NeonPlane"), 0);
  // Neither the closing particles nor a sound may appear, since the interrupted neon plane must
  // not run its ending.
  EXPECT_EQ(w.countNamed("ParticlesEnd"), 0);
  EXPECT_TRUE(w.te.backend.audio().plays().empty());
  EXPECT_EQ(w.te.scene().objectCount(), baseline);
}

// One flow event with the level and tutorial values expected after it. widthLine tells which level
// was built: 384 x 384 is the picture of level 4, 640 x 768 that of level 3.
struct FlowCase {
  const char* name;
  std::function<void(DragLevelManager&)> send;
  int level, tutorial;
  const char* widthLine;
};

TEST(LevelFlow, NextRaisesLevelAndSetsTutorialRetryAndRestartRebuild) {
  const std::vector<FlowCase> cases{
      {"next", [](DragLevelManager& b) { b.Receive(EventNextLevel()); }, 4, 1, "width 384 height 384"},
      {"retry", [](DragLevelManager& b) { b.Receive(EventRetryLevel()); }, 3, 0, "width 640 height 768"},
      {"restart", [](DragLevelManager& b) { b.Receive(EventRestartLevel()); }, 3, 0, "width 640 height 768"},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder data;
    data.level(3, R"({"Type": 0, "FullSlots": [], "LevelData": [[1, 2, 0], [1, 5]]})");
    data.level(4, R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 0]]})");
    data.write("LevelDatas/Camera.json", kCameraFile);
    BoardWorld w(data);
    w.model->Level(3);
    w.start();
    w.te.frames(5);
    DragLevelManager& b = *w.board;
    // A Ref turns false once its object is destroyed, which is how the old piece is checked below.
    // It is copied now because the list is refilled by the new level.
    const engine::Ref<Piece> old = b._parentPiecesTutorial[0];
    // Lifts the count off zero so that its reset can be seen; one of twelve cells is far from a
    // win.
    b.Receive(EventPieceComplete(0.0f));
    ASSERT_EQ(b._complatedPieceCount, 1);
    // Opened after the first build, so the width line found below can come only from the rebuild.
    CaptureSink log;
    c.send(b);
    EXPECT_EQ(w.model->Level(), c.level);
    EXPECT_EQ(w.model->Tutorial(), c.tutorial);
    EXPECT_EQ(b._complatedPieceCount, 0) << "the new level starts with no cell complete";
    EXPECT_TRUE(log.contains(LogLevel::Info, c.widthLine));
    // Long enough for the old pieces to go and for the new pop-in to finish and remove its pivots.
    w.te.frames(30);
    EXPECT_FALSE(old);
    ASSERT_FALSE(b._parentPiecesTutorial.empty());
    EXPECT_EQ(b._SpawnSlots[0]->piece.get(), b._parentPiecesTutorial[0].get());
    EXPECT_EQ(w.countNamed("ReLoadAnim pivot"), 0);
    EXPECT_EQ(w.te.engine.analytics().storedEvents().back().id, "LevelID 0000" + std::to_string(c.level));
  }
}

// The level number is a counter that can reach its largest value: the step before it still raises
// it, and the next level from it plays that number again rather than wrapping below zero.
TEST(LevelFlow, NextFromTheHighestLevelNumberPlaysItAgainAndTheStepBeforeStillRaisesIt) {
  constexpr int kHighest = std::numeric_limits<int>::max();
  // Both runs must end on the highest number: the first by adding one, the second by staying there
  // with one error logged.
  for (const int stored : {kHighest - 1, kHighest}) {
    SCOPED_TRACE(stored);
    TempDataFolder data;
    // Level numbers past the last file wrap onto files 1 to 19: these two land on 1 and 2.
    ASSERT_EQ((kHighest - 1) % 19, 1);
    data.level(1, R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 0]]})");
    data.level(2, R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 0]]})");
    data.write("LevelDatas/Camera.json", kCameraFile);
    BoardWorld w(data);
    w.model->Level(stored);
    w.start();
    w.te.frames(5);
    CaptureSink log;
    w.board->Receive(EventNextLevel());
    EXPECT_EQ(w.model->Level(), kHighest);
    if (stored == kHighest)
      EXPECT_EQ(log.errors(), std::vector<std::string>{"Level 2147483647 is the highest level number; it is played again"});
    else
      EXPECT_EQ(log.errors(), std::vector<std::string>{});
    w.te.frames(30);
    EXPECT_FALSE(w.board->_SpawnSlots.empty()) << "a level is built";
    EXPECT_EQ(w.te.engine.analytics().storedEvents().back().id, "LevelID 2147483647");
    // Playing the same number again is reported as a new start.
    EXPECT_EQ(w.te.engine.analytics().storedEvents().back().status, engine::ProgressionStatus::Start);
  }
}

// A level of one cell (picture 2 makes a 3 x 3 board) that can be won: nine pieces for cell 0.
constexpr const char* kOneCellLevel = R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 0]]})";
// The same on picture 0 (5 x 6): every one of the twelve cells stands complete but the last.
const std::string kTwelveCellLevel = [] {
  // Each of cells 0 to 10 gets all nine segment types, with the cell number last.
  std::string full;
  for (int cell = 0; cell < 11; ++cell) full += "[1, 2, 3, 4, 5, 6, 7, 8, 9, " + std::to_string(cell) + "], ";
  // Cuts off the final comma and space, since JSON allows no trailing comma.
  return R"({"Type": 0, "FullSlots": [)" + full.substr(0, full.size() - 2) +
         R"(], "LevelData": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 11]]})";
}();

TEST(BadLevelData, ALevelThatCannotBeBuiltOrWonIsReplacedByTheNextWhichBecomesTheStoredLevel) {
  struct Case {
    const char* name;
    const char* level1;  // null: no file
    const char* error;
  };
  // The cases fail at different stages: reading, parsing, segment range, target range, picture and
  // piece count. A 5 x 6 board has cells 0 to 11, so target 12 is the first one outside. In the
  // short cell, three pieces from FullSlots and two from LevelData make the 5 in the message.
  for (const Case& c :
       {Case{"missing", nullptr, "LevelDatas/LevelData_0001.json (level 1) gives no level: cannot read '"},
        Case{"malformed", "{ not json", "LevelDatas/LevelData_0001.json (level 1) gives no level: [json.exception"},
        Case{"bad segment", R"({"Type": 0, "FullSlots": [], "LevelData": [[12, 0]]})", "segment type 12 is not 1 to 9"},
        Case{"bad target", R"({"Type": 0, "FullSlots": [], "LevelData": [[1, 12]]})", "target cell 12 is outside"},
        Case{"picture", R"({"Type": 9, "FullSlots": [], "LevelData": [[1, 0]]})", "Type 9 names no picture"},
        Case{"cell short of nine", R"({"Type": 2, "FullSlots": [[1, 2, 3, 0]], "LevelData": [[4, 5, 0]]})",
             "LevelData_0001.json: target cell 0 gets 5 pieces from FullSlots and LevelData; it needs 9"},
        Case{"no stacks", R"({"Type": 2, "FullSlots": [], "LevelData": []})", "the level has no stacks"}}) {
    SCOPED_TRACE(c.name);
    TempDataFolder data;
    if (c.level1) data.level(1, c.level1);
    data.level(2, kOneCellLevel);
    data.level(3, kTwelveCellLevel);
    data.write("LevelDatas/Camera.json", kCameraFile);
    BoardWorld w(data);
    // The fixture turns this on for its small boards. It must be off here, or the cell with five
    // pieces would be built instead of refused; levels 2 and 3 are therefore written to be
    // winnable.
    w.board->_buildUnwinnableLevels = false;
    w.model->Level(1);
    CaptureSink log;
    w.start();
    w.te.frames(3);
    // Fatal, because the next checks read the first error.
    ASSERT_FALSE(log.errors().empty());
    // The expected text is only a part of the message, so it is searched for rather than compared.
    EXPECT_NE(log.errors().front().find(c.error), std::string::npos) << log.errors().front();
    EXPECT_NE(log.errors().front().find("LevelData_0001.json"), std::string::npos);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "level 1 cannot be built; building level 2 in its place"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "width 384 height 384"));
    // The stand-in is the level played: stored, and named so in analytics.
    EXPECT_EQ(w.model->Level(), 2);
    EXPECT_EQ(w.board->_parentPiecesTutorial.size(), 1u);
    EXPECT_EQ(w.te.engine.analytics().storedEvents().back().id, "LevelID 00002");
    // After it comes the level after it, not the stand-in again.
    log.clear();
    w.board->Receive(EventNextLevel());
    EXPECT_EQ(w.model->Level(), 3);
    EXPECT_TRUE(log.contains(LogLevel::Info, "width 640 height 768"));
  }
}

// Too many pieces still leave the cell winnable, so even with the winnability check on, the level
// is kept and only a warning is logged.
TEST(BadLevelData, ALevelWithMorePiecesThanItsCellTakesIsBuiltWithAWarning) {
  TempDataFolder data;
  data.level(0, R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 0], [4, 5, 0]]})");
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  w.board->_buildUnwinnableLevels = false;
  CaptureSink log;
  w.start();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "LevelDatas/LevelData_0000.json: more than 9 pieces go to a cell "
                                              "(cell 0 gets 11)"));
  EXPECT_EQ(w.model->Level(), 0);
  EXPECT_EQ(w.board->_parentPiecesTutorial.size(), 2u);
  // Nine and two: the surplus pieces are built as well, not dropped.
  EXPECT_EQ(w.board->_pieces.size(), 11u);
}

TEST(BadLevelData, NothingLoadableInAWholeCycleLeavesAnEmptyBoard) {
  TempDataFolder data;
  // Segment type 0 is below the valid 1 to 9, and files 1 and 3 do not exist, so each of the three
  // levels fails in its own way.
  data.level(2, R"({"Type": 0, "FullSlots": [], "LevelData": [[0, 0]]})");
  BoardWorld w(data);
  // Shortens the cycle to three levels, so the search from level 1 soon comes round without
  // finding one.
  w.model->maxLevel = 3;
  w.model->Level(1);
  CaptureSink log;
  w.start();
  w.te.frames(3);
  EXPECT_TRUE(log.contains(LogLevel::Error, "no level from 1 on"));
  EXPECT_TRUE(w.journal.empty());
  EXPECT_TRUE(w.board->_pieces.empty());
  EXPECT_TRUE(w.board->_defaultCubes.empty());
  EXPECT_EQ(w.model->Level(), 1);
  // The board still answers the flow: a later file makes the next level playable.
  data.level(2, R"({"Type": 2, "FullSlots": [], "LevelData": [[1, 0]]})");
  // The level file is read again for each build, so the rewritten file 2 is picked up. Its single
  // piece is enough because the fixture allows unwinnable levels.
  w.board->Receive(EventNextLevel());
  EXPECT_EQ(w.model->Level(), 2);
  EXPECT_EQ(w.board->_parentPiecesTutorial.size(), 1u);
}

TEST(BadLevelData, MissingCameraEntryFramesTheBoardByDefault) {
  TempDataFolder data;
  // Picture 3 gives a 7 x 7 board, while the camera file written below has an entry for 5 x 6
  // only.
  data.level(0, R"({"Type": 3, "FullSlots": [], "LevelData": [[1, 0]]})");
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  CaptureSink log;
  w.start();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no placement for a board of 7 rows x 7 columns"));
  EXPECT_TRUE(log.errors().empty());
  // The framing the game's own camera file gives a 7 x 7 board (written with three decimals).
  nlohmann::json seven;
  // seven stays null when no entry matches, which the assertion below reports before its fields
  // are read.
  for (const nlohmann::json& e : DataCameraEntries())
    if (e.at("RowCount") == 7 && e.at("ColumnCount") == 7) seven = e;
  ASSERT_FALSE(seven.is_null()) << "data/LevelDatas/Camera.json has an entry for 7 x 7";
  const engine::Transform& cam = w.virtualCamera->sceneObject().transform();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam.position()[i], seven.at("Position").at(i).get<float>(), 1e-3f) << i;
  EXPECT_NEAR(cam.eulerAngles().x, seven.at("Rotation").at(0).get<float>(), 1e-3f);
  EXPECT_NEAR(w.virtualCamera->orthographicSize, seven.at("OSize").get<float>(), 1e-3f);
}

TEST(BadLevelData, CameraFileProblemsAreSaidAndABadEntryCostsOnlyItsOwnBoard) {
  const std::string good = R"({"RowCount": 6, "ColumnCount": 5, "OSize": 4.5, "Position": [2.5, 17.0, -7.5],
                                "Rotation": [60.0, 0.0, 0.0]})";
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> warnings;  // in order
    float lens;                         // what the camera gets
  };
  // Taken from the function itself, so the cases check that the fallback is used and not what its
  // value is.
  const float fallback = DefaultCameraPlacement(6, 5).orthographicSize;
  // In the first case the text is 17 characters long, so the parser runs out at column 18. In the
  // second the only entry is refused, which leaves the board without a placement and adds a second
  // warning. In the third the refused entry belongs to another board, so the good one after it
  // still gives 4.5 and there is one warning.
  const std::vector<Case> cases = {
      {"not JSON", "{\"CameraDatas\": [",
       {"LevelDatas/Camera.json gives no placements: [json.exception.parse_error.101] parse error at line 1, column 18",
        "LevelDatas/Camera.json has no placement for a board of 6 rows x 5 columns"},
       fallback},
      {"the board's own entry is bad",
       R"({"CameraDatas": [{"RowCount": 6, "ColumnCount": 5, "OSize": 0, "Position": [0, 0, 0], "Rotation": [0, 0, 0]}]})",
       {"LevelDatas/Camera.json: CameraDatas[0]: OSize 0 is not a lens size: it must be above 0 and at most 1000; the "
        "entry is left out",
        "LevelDatas/Camera.json has no placement for a board of 6 rows x 5 columns"},
       fallback},
      {"another board's entry is bad",
       R"({"CameraDatas": [{"RowCount": 7, "ColumnCount": 7, "OSize": 5, "Position": [0, 0], "Rotation": [0, 0, 0]}, )" +
           good + "]}",
       {"LevelDatas/Camera.json: CameraDatas[0]: Position has 2 numbers; it needs three (x, y, z); the entry is left "
        "out"},
       4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder data;
    data.level(0, kFiveStacks);
    data.write("LevelDatas/Camera.json", c.file);
    BoardWorld w(data);
    CaptureSink log;
    w.start();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    const std::vector<std::string> warnings = log.warnings();
    // Fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << ::testing::PrintToString(warnings);
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and leaves the rest of the parser's message open.
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
    EXPECT_FLOAT_EQ(w.virtualCamera->orthographicSize, c.lens);
  }
}

// The fallback framing is the one the data's camera file was written with: every entry of the file.
TEST(BadLevelData, DefaultCameraPlacementMatchesTheCameraFileOfTheData) {
  const nlohmann::json entries = DataCameraEntries();
  // An empty list would let the loop pass without checking anything.
  ASSERT_GE(entries.size(), 2u);
  for (const nlohmann::json& e : entries) {
    const int rows = e.at("RowCount"), columns = e.at("ColumnCount");
    SCOPED_TRACE(std::to_string(rows) + " rows x " + std::to_string(columns) + " columns");
    const CameraPlacement p = DefaultCameraPlacement(rows, columns);
    // The file holds three decimals.
    EXPECT_NEAR(p.orthographicSize, e.at("OSize").get<float>(), 1e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.position[i], e.at("Position").at(i).get<float>(), 1e-3f) << i;
      // Angles are compared exactly, unlike the lens and position, which the file holds rounded.
      EXPECT_EQ(p.rotation[i], e.at("Rotation").at(i).get<float>()) << i;
    }
  }
}

TEST(BadLevelData, MissingTemplatesAndDestroyedSlotsOrPiecesAreLoggedNotFatal) {
  {
    // The inner scope ends this world and its folder before the second one is made.
    Started s;
    BoardWorld w(s.data);
    // An empty template: the error must name the field, and no piece may be built.
    w.board->_pieceTemplate = {};
    CaptureSink log;
    w.start();
    w.te.frames(3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "_pieceTemplate"));
    EXPECT_TRUE(w.board->_pieces.empty());
  }
  Started s;
  BoardWorld w(s.data);
  w.start();
  // Lets the pop-in finish, so the destruction below meets pieces at rest in their slots.
  w.te.frames(30);
  DragLevelManager& b = *w.board;
  // A copy, because dealing and clearing change the board's own lists while the checks still need
  // all[4].
  const auto all = b._parentPiecesTutorial;
  // Three of the five stacks are dealt to the three spawn slots, so stacks 3 and 4 are still
  // waiting. Losing spawn slot 1 and waiting stack 3 tests both kinds of gap in one reload.
  b._SpawnSlots[1]->sceneObject().destroy();
  all[3]->sceneObject().destroy();
  w.te.frame();
  CaptureSink log;
  // Frees slot 0 so that the reload has a place to deal to.
  b._SpawnSlots[0]->piece = nullptr;
  b.ReLoad();
  EXPECT_TRUE(log.contains(LogLevel::Error, "destroyed before it was dealt"));
  // Stack 3 is gone and is skipped with an error, so the same slot gets stack 4, the last one
  // waiting.
  EXPECT_EQ(b._SpawnSlots[0]->piece.get(), all[4].get());
  EXPECT_TRUE(b._parentPieces.empty());
  // Clearing skips the spawn slot that is gone and takes everything else.
  b.ClearLevel();
  w.te.frames(2);
  for (const char* name : {"Piece", "BoardSlot", "SpawnSlot", "BorderCube", "FillerCube"})
    EXPECT_EQ(w.countNamed(name), 0) << name;
  // Neither the missing spawn slot nor the clearing may add an error of its own.
  EXPECT_EQ(log.errors().size(), 1u) << "only the skipped stack's error";
}

}  // namespace
}  // namespace board_test
