// Building a level: board size from the picture, slots, cubes, spawn slots, stacks and dealing.

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "tests/game/board/board_fixture.h"
#include "tests/support/ease_curves.h"

namespace board_test {
namespace {

using engine::CaptureSink;

// Keeps the log's order. With position 0, rfind can match only at the start of a message, so this
// is a prefix test; a message that fits two of the prefixes would be listed twice.
std::vector<std::string> infosStartingWith(const CaptureSink& log, const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const std::string& m : log.infos())
    for (const std::string& p : prefixes)
      if (m.rfind(p, 0) == 0) out.push_back(m);
  return out;
}

TEST(BoardBuild, FiveBySixPictureMakesTheWholeBoard) {
  TempDataFolder data;
  data.level(0, kFiveStacks);
  data.write("LevelDatas/Camera.json", kCameraFile);
  // The files are written first, because the level is read when the board starts, and start()
  // waits until the probes and the log capture are in place.
  BoardWorld w(data);
  // The level's start is reported to analytics once it is built, after its events.
  const auto starts = [&w] {
    // Adding the comparison counts the Start entries. A count of 0 beside each journal entry shows
    // that the report comes after the last of these events.
    int n = 0;
    for (const auto& e : w.te.engine.analytics().storedEvents()) n += e.status == engine::ProgressionStatus::Start;
    return "starts " + std::to_string(n);
  };
  w.parent->probe = starts;
  w.sibling->probe = starts;
  CaptureSink log;
  w.start();
  DragLevelManager& b = *w.board;

  // 640 / 128 = 5 columns and 768 / 128 = 6 rows; the outer ring is border, which leaves (6 - 2) x
  // (5 - 2) = 12 cells to complete. Comparing the whole list also proves the order of the lines
  // and that none is logged twice.
  EXPECT_EQ(infosStartingWith(log, {"width", "rows", "piece count"}),
            (std::vector<std::string>{"width 640 height 768", "rows 6 columns 5", "piece count 12"}));
  EXPECT_EQ(w.journal, (std::vector<std::string>{"across:EventLevelType starts 0", "up:EventCreateLevel starts 0",
                                                 "across:EventParentPiece starts 0"}));
  // These two stop the test on failure, because the loops below use fixed 6 x 5 bounds.
  ASSERT_EQ(b._rows, 6);
  ASSERT_EQ(b._columns, 5);
  EXPECT_EQ(b._pieceCount, 12);
  EXPECT_EQ(b._complatedPieceCount, 0);

  // Board slots in the first 4 x 3 entries of a 6 x 5 array, numbered over the whole grid.
  ASSERT_EQ(b._slots.size(), 6u);
  int slots = 0;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(b._slots[i].size(), 5u);
    for (int j = 0; j < 5; ++j) {
      Slot* s = b._slots[i][j].get();
      const bool used = i < 4 && j < 3;
      ASSERT_EQ(s != nullptr, used) << i << "," << j;
      if (!s) continue;
      ++slots;
      // The array leaves out the border ring but the grid numbers count it, hence the + 1. Entry
      // [0][0] is row 1, column 1, so 1 * 5 + 1 = 6; the last used entry, [3][2], is row 4, column
      // 3, so 4 * 5 + 3 = 23.
      const int r = i + 1, c = j + 1;
      EXPECT_EQ(s->SlotId, r * 5 + c);
      EXPECT_EQ(s->transform().position(), glm::vec3(c, 0, r));
      EXPECT_TRUE(s->_collider->enabled());
      const engine::Material& m = s->_meshRenderer->material();
      EXPECT_EQ(m.texture("_BaseMap"), b._sprites[0]->texture());
      EXPECT_EQ(m.vector("_ImageRatio"), glm::vec4(640, 768, 0, 0));
    }
  }
  EXPECT_EQ(slots, 12);
  // Targets count the inner cells row by row, three to a row: 4 / 3 = 1 and 4 % 3 = 1 give entry
  // [1][1], whose grid number is 2 * 5 + 2 = 12.
  EXPECT_EQ(b.SlotOfTarget(4).get(), b._slots[1][1].get());
  EXPECT_EQ(b.SlotOfTarget(4)->SlotId, 12);

  ASSERT_EQ(b._SpawnSlots.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    // Spawn slots are not cells of the board, so they carry -1 instead of a grid number. They
    // stand one unit before row 0, in line with the inner columns 1 to 3.
    EXPECT_EQ(b._SpawnSlots[k]->SlotId, -1);
    EXPECT_EQ(b._SpawnSlots[k]->transform().position(), glm::vec3(k + 1, 0, -1));
    EXPECT_TRUE(b._SpawnSlots[k]->_collider->enabled());
  }

  // Border cubes stand centred on the ring's cells, half a cell down, showing the picture.
  std::set<std::pair<float, float>> ring, borders;
  // The 30 cells of the grid less the 12 inner ones give the 18 cells of the ring.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c)
      if (r == 0 || r == 5 || c == 0 || c == 4) ring.insert({c + 0.5f, r + 0.5f});
  for (const auto& o : b._defaultCubes) {
    // The list holds border and filler cubes together; the object's name tells them apart.
    if (o->name() != "BorderCube") continue;
    const glm::vec3 p = o->transform().position();
    EXPECT_FLOAT_EQ(p.y, -0.5f);
    borders.insert({p.x, p.z});
    const engine::Material& m = o->getComponent<engine::MeshRenderer>()->material();
    EXPECT_EQ(m.texture("_BaseMap"), b._sprites[0]->texture());
    EXPECT_EQ(m.vector("_ImageRatio"), glm::vec4(640, 768, 0, 0));
  }
  EXPECT_EQ(borders, ring);
  // The set above would hide two cubes on one cell, so the number of objects is checked as well.
  EXPECT_EQ(w.countNamed("BorderCube"), 18);
  // The filler field is (5 + 15) x (6 + 15) = 420 cells, less the 30 of the board and the 3 under
  // the spawn slots. With the 18 border cubes that makes the 405 below.
  EXPECT_EQ(w.countNamed("FillerCube"), 387);
  EXPECT_EQ(b._defaultCubes.size(), 405u);
  const engine::SceneObject* filler = nullptr;
  for (const auto& o : b._defaultCubes)
    if (o->name() == "FillerCube") filler = o.get();
  ASSERT_NE(filler, nullptr);
  const engine::Material& fm = filler->getComponent<engine::MeshRenderer>()->material();
  EXPECT_EQ(fm.texture("_BaseMap"), b._dummysprites[0]->texture());
  EXPECT_EQ(fm.vector("_ImageRatio"), glm::vec4(128, 128, 0, 0));

  // The camera entry of the file, on the virtual camera's object and lens; its angles turn about z
  // first, then x, then y.
  const engine::Transform& cam = w.virtualCamera->sceneObject().transform();
  EXPECT_EQ(cam.position(), glm::vec3(2.5f, 17.0f, -7.5f));
  const glm::quat turned = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; a value near 1 means the two turns agree.
  EXPECT_GT(std::abs(glm::dot(cam.rotation(), turned)), 0.99999f);
  EXPECT_FLOAT_EQ(w.virtualCamera->orthographicSize, 4.5f);

  const auto events = w.te.engine.analytics().storedEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().status, engine::ProgressionStatus::Start);
  EXPECT_EQ(events.back().id, "LevelID 00000");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

struct SizeCase {
  int type;
  const char* widthLine;
  int rows, columns;
};

TEST(BoardBuild, PictureSizeGivesTheBoardTruncatedAndItsCubes) {
  for (const SizeCase& c : {SizeCase{0, "width 640 height 768", 6, 5}, SizeCase{1, "width 700 height 800", 6, 5},
                            SizeCase{2, "width 384 height 384", 3, 3}}) {
    SCOPED_TRACE(c.widthLine);
    TempDataFolder data;
    data.level(0, R"({"Type": )" + std::to_string(c.type) + R"(, "FullSlots": [], "LevelData": [[1, 0]]})");
    data.write("LevelDatas/Camera.json", kCameraFile);
    BoardWorld w(data);
    CaptureSink log;
    w.start();
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, c.widthLine));
    EXPECT_EQ(w.board->_rows, c.rows);
    EXPECT_EQ(w.board->_columns, c.columns);
    const int C = c.columns, R = c.rows;
    // The four corners belong to a row and a column at once, hence the - 4: a 3 x 3 board has 6 +
    // 6 - 4 = 8 border cubes.
    EXPECT_EQ(w.countNamed("BorderCube"), 2 * C + 2 * R - 4);
    // For 3 x 3 this is 18 * 18 - 9 - 1 = 314: the field less the board and the single spawn cell.
    EXPECT_EQ(w.countNamed("FillerCube"), (C + 15) * (R + 15) - R * C - (C - 2));
    EXPECT_EQ(w.board->_SpawnSlots.size(), static_cast<std::size_t>(C - 2));
  }
}

TEST(BoardBuild, FillerMarginLeavesTheGapUnderTheSpawnRowOnly) {
  TempDataFolder data;
  data.level(0, kFiveStacks);
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  w.start();
  std::set<std::pair<float, float>> fillers;
  for (const auto& o : w.board->_defaultCubes)
    if (o->name() == "FillerCube") {
      const glm::vec3 p = o->transform().position();
      EXPECT_FLOAT_EQ(p.y, -0.5f);
      // Cube centres lie on halves, which floats hold exactly, so the lookups below can compare
      // without a tolerance.
      fillers.insert({p.x, p.z});
    }
  struct Point {
    float x, z;
    bool filler;
  };
  // The points probe both sides of each edge. The spawn slot at x 1, z -1 has its centre at (1.5,
  // -0.5), so the gap is x 1.5 to 3.5 in that one row. The field runs from -7.5 to 11.5 in x,
  // which is 20 cells, and up to 12.5 in z.
  for (const Point& p : {Point{0.5f, -0.5f, true}, Point{1.5f, -0.5f, false}, Point{2.5f, -0.5f, false},
                         Point{3.5f, -0.5f, false}, Point{4.5f, -0.5f, true}, Point{2.5f, -1.5f, true},
                         Point{-7.5f, -7.5f, true}, Point{11.5f, 12.5f, true}, Point{12.5f, 0.5f, false},
                         Point{0.5f, 0.5f, false}, Point{2.5f, 5.5f, false}, Point{2.5f, 6.5f, true}}) {
    EXPECT_EQ(fillers.count({p.x, p.z}) == 1, p.filler) << p.x << "," << p.z;
  }
}

TEST(BoardBuild, StacksCarryTheirTypesCellAndPictureOffset) {
  TempDataFolder data;
  data.level(0, kFiveStacks);
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  w.start();
  DragLevelManager& b = *w.board;

  ASSERT_EQ(b._parentPiecesTutorial.size(), 5u);
  // The last number of a stack in the file is its target and the others are its pieces: 2 + 3 + 1
  // + 1 + 1 = 8.
  EXPECT_EQ(b._pieces.size(), 8u);
  struct StackCase {
    std::size_t index;
    SegmentType parent;
    std::vector<SegmentType> contained;
    int slotId;
  };
  using S = SegmentType;
  // Slot ids follow from the targets: 7 is inner row 2, column 1, so 3 * 5 + 2 = 17, and 11 is
  // inner row 3, column 2, so 4 * 5 + 3 = 23. The negative target -4 leads to the same slot 12 as
  // 4.
  for (const StackCase& c : {StackCase{0, S::One, {S::Two}, 6}, StackCase{1, S::Three, {S::Four, S::Five}, 12},
                             StackCase{2, S::Two, {}, 12}, StackCase{3, S::One, {}, 17},
                             StackCase{4, S::Six, {}, 23}}) {
    SCOPED_TRACE(c.index);
    Piece& p = *b._parentPiecesTutorial[c.index];
    EXPECT_EQ(p.segmentType, c.parent);
    EXPECT_EQ(p.SlotId, c.slotId);
    EXPECT_TRUE(p.collider->enabled());
    EXPECT_TRUE(p._selectableByFinger->enabled());
    EXPECT_TRUE(p._dragTranslateAlong->enabled());
    ASSERT_EQ(p.ContainPiece.size(), c.contained.size());
    for (std::size_t k = 0; k < c.contained.size(); ++k) {
      Piece& q = *p.ContainPiece[k];
      EXPECT_EQ(q.segmentType, c.contained[k]);
      // Contained pieces keep id 0 and a disabled collider; the target cell of a stack is found on
      // its parent piece.
      EXPECT_EQ(q.SlotId, 0);
      EXPECT_FALSE(q.collider->enabled());
    }
  }
  // Target 4 (and -4) is cell (2, 2): its slot sits at x 2, z 2 of a 5 x 6 board.
  for (Piece* p : {b._parentPiecesTutorial[1].get(), b._parentPiecesTutorial[1]->ContainPiece[1].get()}) {
    const engine::Material& m = p->ShownModel()->getComponent<engine::MeshRenderer>()->material();
    // The offset is the cell's place as a share of the whole picture: 2 of 5 columns = 0.4 and 2
    // of 6 rows = 0.333. A contained piece needs it as much as its parent does.
    EXPECT_EQ(m.vector("_TextureOffset"), glm::vec4(2.0f / 5.0f, 2.0f * (1.0f / 6.0f), 0, 0));
    EXPECT_EQ(m.vector("_ImageRatio"), glm::vec4(640, 768, 0, 0));
    EXPECT_EQ(m.texture("_BaseMap"), b._sprites[0]->texture());
  }
}

TEST(BoardBuild, DealsInFileOrderLeftToRightAndRefillsTheFreedSlot) {
  TempDataFolder data;
  data.level(0, kFiveStacks);
  data.write("LevelDatas/Camera.json", kCameraFile);
  BoardWorld w(data);
  w.start();
  DragLevelManager& b = *w.board;
  // This list keeps all five stacks, dealt or not, while _parentPieces holds those still waiting
  // and shrinks with each deal.
  const auto& all = b._parentPiecesTutorial;

  // Slot and piece point at each other, so a deal has to set both sides.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(b._SpawnSlots[k]->piece.get(), all[k].get());
    EXPECT_EQ(all[k]->slot.get(), b._SpawnSlots[k].get());
    EXPECT_TRUE(all[k]->sceneObject().activeSelf());
  }
  ASSERT_EQ(b._parentPieces.size(), 2u);
  EXPECT_EQ(b._parentPieces[0].get(), all[3].get());
  EXPECT_FALSE(all[3]->sceneObject().activeSelf());
  EXPECT_FALSE(all[3]->slot);

  // The pop-in: one pivot per dealt piece (contained ones included) at its cell's centre, on which the
  // piece grows from nothing over 0.3 s (18 frames), easing in and out along a sine.
  EXPECT_EQ(w.countNamed("ReLoadAnim pivot"), 6);
  Piece& middle = *all[1];
  const glm::vec3 corner(2, 0, -1), centre = corner + glm::vec3(0.5f, 0.0f, 0.5f);
  w.te.frames(6);
  const float grown = static_cast<float>(testing_support::curves::inOutSine(6.0 / 18.0));  // a quarter
  EXPECT_NEAR(middle.transform().lossyScale().x, grown, 1e-4f);
  // The pivot is the cell's centre while the piece's own origin is its corner, so the origin moves
  // outward as the piece grows: at a quarter it is at (2.5 - 0.125, 0, -0.5 - 0.125) = (2.375, 0,
  // -0.625).
  EXPECT_NEAR(glm::distance(middle.transform().position(), centre + (corner - centre) * grown), 0.0f, 1e-4f);
  w.te.frames(11);
  EXPECT_EQ(w.countNamed("ReLoadAnim pivot"), 6) << "still growing after 17 frames";
  w.te.frame();
  EXPECT_EQ(w.countNamed("ReLoadAnim pivot"), 0);
  // Once grown, the piece hangs under the board again, at exactly the corner and scale 1 with no
  // rounding left from the tween.
  EXPECT_EQ(middle.transform().parent(), &b.transform());
  EXPECT_EQ(middle.transform().position(), glm::vec3(2, 0, -1));
  EXPECT_EQ(middle.transform().lossyScale(), glm::vec3(1.0f));
  for (const auto& q : middle.ContainPiece) {
    EXPECT_TRUE(q->sceneObject().activeSelf());
    EXPECT_EQ(q->transform().parent(), &b.transform());
    EXPECT_EQ(q->transform().position(), glm::vec3(2, 0, -1));
  }

  // The middle stack leaves its spawn slot (as a landing elsewhere does): the fourth stack comes there.
  b._SpawnSlots[1]->piece = nullptr;
  b.ReLoad();
  EXPECT_EQ(b._SpawnSlots[1]->piece.get(), all[3].get());
  // Longer than the 18 frames of the pop-in, so the piece stands at rest.
  w.te.frames(30);
  EXPECT_EQ(all[3]->transform().position(), glm::vec3(2, 0, -1));
  ASSERT_EQ(b._parentPieces.size(), 1u);
  EXPECT_EQ(b._parentPieces[0].get(), all[4].get());
  // Nothing free: nothing changes.
  b.ReLoad();
  EXPECT_EQ(b._parentPieces.size(), 1u);
}

// A full slot of nine pieces is a finished cell and takes one off the goal, 12 - 1 = 11. The
// second case has eight pieces and a negative target, and the goal stays at 12.
TEST(BoardBuild, FullSlotsStandInPlaceAndOnlyFullStacksLowerTheGoal) {
  struct Case {
    const char* fullSlot;
    int goal;
    std::size_t pieces;
  };
  for (const Case& c : {Case{"[1, 2, 3, 4, 5, 6, 7, 8, 9, 5]", 11, 9}, Case{"[1, 2, 3, 4, 5, 6, 7, 8, -5]", 12, 8}}) {
    SCOPED_TRACE(c.fullSlot);
    TempDataFolder data;
    data.level(0, std::string(R"({"Type": 0, "FullSlots": [)") + c.fullSlot + R"(], "LevelData": [[1, 0]]})");
    data.write("LevelDatas/Camera.json", kCameraFile);
    BoardWorld w(data);
    CaptureSink log;
    w.start();
    DragLevelManager& b = *w.board;
    EXPECT_EQ(b._pieceCount, c.goal);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "piece count " + std::to_string(c.goal)));
    Slot& slot = *b._slots[1][2];  // target 5: cell (2, 3)
    ASSERT_TRUE(slot.piece);
    Piece& parent = *slot.piece;
    EXPECT_EQ(parent.slot.get(), &slot);
    EXPECT_EQ(parent.SlotId, 13);
    EXPECT_FALSE(parent.collider->enabled());
    EXPECT_EQ(parent.ContainPiece.size() + 1, c.pieces);
    // Pieces placed from FullSlots are listed with the cubes as well as in _pieces, where the
    // loose stack adds one more; they are kept out of the list of stacks to deal.
    EXPECT_EQ(b._defaultCubes.size(), 405u + c.pieces);
    EXPECT_EQ(b._pieces.size(), c.pieces + 1);
    EXPECT_EQ(b._parentPiecesTutorial.size(), 1u);
    std::vector<engine::Ref<Piece>> stack = parent.GetPieces(std::vector<engine::Ref<Piece>>{engine::Ref<Piece>(parent)});
    for (const auto& p : stack) {
      EXPECT_TRUE(p->sceneObject().activeSelf());
      EXPECT_EQ(p->transform().position(), glm::vec3(3, 0, 2));
    }
  }
}

}  // namespace
}  // namespace board_test
