// Validation of a level record against the board its picture makes: the first problem, in words
// a level author understands.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/model/LevelDataValidation.h"

namespace {

using tq::vorn::game::LevelBoardSize;
using tq::vorn::game::LevelDataValidation;
using tq::vorn::game::WrapperLevelData;
using Stacks = std::vector<std::vector<int>>;

// Checks, by exact result and exact message, how a level's stacks are judged against a board.
// Pixels become columns and rows, Validate then looks at the form of the stacks and the range of
// their numbers, and CheckCellLoads adds up what the interior cells receive. A stack is a list of
// segment types that ends in its target cell. A board of 5 x 6 has only 3 x 4 = 12 targets,
// because its border takes no pieces. The larger tests are tables whose rows carry a name, which
// is printed when a row fails.
TEST(LevelDataValidation, BoardSizeComesFromThePicturesPixels) {
  const LevelBoardSize board = LevelDataValidation::BoardSizeOf(640, 768);
  EXPECT_EQ(board.columns, 5);
  EXPECT_EQ(board.rows, 6);
  // 700 / 128 is 5.47 and 383 / 128 is 2.99. Part cells are cut off rather than rounded, so a
  // height one pixel short of 384 loses a whole row.
  const LevelBoardSize truncated = LevelDataValidation::BoardSizeOf(700, 383);
  EXPECT_EQ(truncated.columns, 5);
  EXPECT_EQ(truncated.rows, 2);
  // The third argument is the cell size in pixels. Zero has to give a board without columns
  // instead of a division by zero.
  const LevelBoardSize broken = LevelDataValidation::BoardSizeOf(640, 768, 0);
  EXPECT_EQ(broken.columns, 0);
  // A negative width gives 0 columns, not a negative count, even beside a height far outside the
  // range of an int.
  EXPECT_EQ(LevelDataValidation::BoardSizeOf(-5, 1e30f).columns, 0);
}

// The messages are compared whole, so rewording one in the validator means changing it here as
// well. Positions count from zero: LevelData[2][0] is the first number of the third stack.
TEST(LevelDataValidation, NamesTheFirstProblemWithFileListAndPosition) {
  struct Case {
    const char* what;
    Stacks fullSlots;
    Stacks levelData;
    // std::nullopt stands for a level that passes.
    std::optional<std::string> problem;
  };
  // A 5 x 6 board (640 x 768 pixels): 12 interior cells, target cells 0 to 11.
  const std::vector<Case> cases = {
      {"valid", {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}}, {{2, 1, 5, 9, 4}, {6, -11}}, std::nullopt},
      {"segment type too big", {}, {{1, 2}, {3, 0}, {12, 4, 1}},
       "LevelData_0003.json: LevelData[2][0]: segment type 12 is not 1 to 9"},
      {"segment type zero inside", {{3, 0, 4, 2}}, {},
       "LevelData_0003.json: FullSlots[0][1]: segment type 0 is not 1 to 9"},
      {"negative segment type", {}, {{-3, 2}}, "LevelData_0003.json: LevelData[0][0]: segment type -3 is not 1 to 9"},
      {"target past the interior", {}, {{1, 2, 12}},
       "LevelData_0003.json: LevelData[0][2]: target cell 12 is outside the 12 interior cells (0 to 11) of a board "
       "of 5 columns x 6 rows"},
      {"negative target past the interior", {}, {{1, -2147483648}},
       "LevelData_0003.json: LevelData[0][1]: target cell -2147483648 is outside the 12 interior cells (0 to 11) of "
       "a board of 5 columns x 6 rows"},
      {"stack of one number", {}, {{1, 4}, {7}},
       "LevelData_0003.json: LevelData[1]: a stack needs at least two numbers (the segment types, then the target "
       "cell), this one has 1"},
      {"empty stack", {{}}, {}, "LevelData_0003.json: FullSlots[0]: a stack needs at least two numbers (the segment "
                                "types, then the target cell), this one has 0"},
      {"ten pieces", {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0}},
       "LevelData_0003.json: LevelData[0]: a stack holds at most nine pieces (ten numbers with the target cell), "
       "this one has 11 numbers"},
      {"full slots checked first", {{10, 0}}, {{11, 0}},
       "LevelData_0003.json: FullSlots[0][0]: segment type 10 is not 1 to 9"},
  };
  // In the valid row the target -11 counts by its magnitude, as cell 11. The int -2147483648 has
  // no positive counterpart, so it must be refused without being negated as an int, and the
  // message shows it as written. The last row has a fault in both lists and expects the one in
  // FullSlots.
  for (const Case& c : cases) {
    WrapperLevelData level{0, c.fullSlots, c.levelData};
    EXPECT_EQ(LevelDataValidation::Validate(level, "LevelData_0003.json", 640, 768), c.problem) << c.what;
  }
}

// The border takes one cell on each side, so the interior is (columns - 2) x (rows - 2). A board
// of 3 x 2 leaves 1 x 0 = 0 cells, while 3 x 3 leaves exactly one, cell 0.
TEST(LevelDataValidation, BoardWithoutInteriorOrWithoutCellsToCompleteIsRefused) {
  const WrapperLevelData single{0, {}, {{1, 0}}};
  // 384 x 256 pixels make 3 x 2 cells. This overload starts from the picture's pixels; the calls
  // below hand over the board directly.
  EXPECT_EQ(LevelDataValidation::Validate(single, "LevelData_0001.json", 384, 256),
            "LevelData_0001.json: the picture gives a board of 3 columns x 2 rows, which has no interior cell inside "
            "its border; it needs at least 3 x 3");
  // One piece for the only cell passes here although it can't complete it: Validate does not count
  // pieces per cell, CheckCellLoads does.
  EXPECT_EQ(LevelDataValidation::Validate(single, "LevelData_0001.json", LevelBoardSize{3, 3}), std::nullopt);

  // Nine pieces followed by target cell 0, the longest stack allowed.
  const std::vector<int> full = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  const WrapperLevelData allDone{0, {full}, {}};
  EXPECT_EQ(LevelDataValidation::Validate(allDone, "LevelData_0001.json", LevelBoardSize{3, 3}),
            "LevelData_0001.json: no cell is left to complete: FullSlots holds 1 full stacks for the 1 interior cells");
  // Two pieces on the only cell leave it open, so unlike the full stack above this does not count
  // as a finished level.
  const WrapperLevelData partlyFilled{0, {{1, 2, 0}}, {}};
  EXPECT_EQ(LevelDataValidation::Validate(partlyFilled, "LevelData_0001.json", LevelBoardSize{3, 3}), std::nullopt);
}

// A stack of nine pieces for a cell.
std::vector<int> Nine(int cell) { return {1, 2, 3, 4, 5, 6, 7, 8, 9, cell}; }

// Nine pieces for every cell of a 5 x 6 board (12 cells) but those listed.
Stacks NineForEveryCellBut(std::vector<int> skipped) {
  Stacks stacks;
  // The 12 matches the interior of the 5 x 6 board in the load test below; the two have to change
  // together.
  for (int cell = 0; cell < 12; ++cell)
    if (std::find(skipped.begin(), skipped.end(), cell) == skipped.end()) stacks.push_back(Nine(cell));
  return stacks;
}

// Pieces are added up per cell over both lists, leaving out each stack's last number. A total
// under 9 is a problem. A total over 9 is only a warning when some choice of stacks still makes 9,
// and a problem otherwise.
TEST(LevelDataValidation, ALevelIsWonOnlyWhenEveryCellGetsNinePiecesAndMoreIsAWarning) {
  const LevelBoardSize board{5, 6};
  const std::string file = "LevelData_0002.json: ";
  struct Case {
    const char* what;
    Stacks fullSlots;
    Stacks levelData;
    // The problem and the warning are separate results, and no row expects both.
    std::optional<std::string> problem;
    std::optional<std::string> warning;
  };
  // Takes the first list by value, so the extra stacks are appended to a copy that is then
  // returned.
  const auto with = [](Stacks stacks, const std::vector<std::vector<int>>& more) {
    stacks.insert(stacks.end(), more.begin(), more.end());
    return stacks;
  };
  // Two rows have a total of 10 but end differently. With 5 from the start and stacks of 2 and 3,
  // the sums are 7, 8 and 10, so 9 is out of reach. With 5 from the start and stacks of 1 and 4, 5
  // + 4 makes 9 and one piece is spare. When cells 5 and 7 are both left out, the lower one is
  // reported. In the last row all 12 cells are overfull, and the warning names eight and counts
  // the other 4.
  const std::vector<Case> cases = {
      {"nine for every cell", {}, NineForEveryCellBut({}), std::nullopt, std::nullopt},
      {"split between full slots and stacks, negative targets", {{1, 2, 3, 4, 5, 0}},
       with(NineForEveryCellBut({0}), {{6, 7, -0}, {8, 9, -0}}), std::nullopt, std::nullopt},
      {"no stacks", {}, {},
       file + "the level has no stacks (FullSlots and LevelData are both empty), so no cell can be completed",
       std::nullopt},
      {"a cell short of nine", {}, with(NineForEveryCellBut({4}), {{1, 2, 3, 4}, {5, 6, -4}}),
       file + "target cell 4 gets 5 pieces from FullSlots and LevelData; it needs 9 to be completed, so the level "
              "cannot be won",
       std::nullopt},
      {"eight", {{1, 2, 3, 4, 5, 6, 7, 9}}, with(NineForEveryCellBut({9}), {{8, 9}}),
       file + "target cell 9 gets 8 pieces from FullSlots and LevelData; it needs 9 to be completed, so the level "
              "cannot be won",
       std::nullopt},
      {"one piece", {{1, 0}}, NineForEveryCellBut({0}),
       file + "target cell 0 gets 1 piece from FullSlots and LevelData; it needs 9 to be completed, so the level "
              "cannot be won",
       std::nullopt},
      {"a cell in the middle left out", {}, NineForEveryCellBut({5, 7}),
       file + "target cell 5 gets no pieces from FullSlots or LevelData; it needs 9 to be completed, so the level "
              "cannot be won",
       std::nullopt},
      {"the last cell left out", {}, NineForEveryCellBut({11}),
       file + "target cell 11 gets no pieces from FullSlots or LevelData; it needs 9 to be completed, so the level "
              "cannot be won",
       std::nullopt},
      {"too many for one cell", {Nine(3)}, with(NineForEveryCellBut({3}), {{1, 2, 3, 3}}), std::nullopt,
       file + "more than 9 pieces go to a cell (cell 3 gets 12); a cell completes with 9, so the rest are left over "
              "on the spawn slots"},
      {"too many, but stacks that make no nine", {{1, 2, 3, 4, 5, 0}}, with(NineForEveryCellBut({0}), {{6, 7, 0}, {8, 9, 3, -0}}),
       file + "target cell 0 gets 10 pieces, but no choice of its stacks makes exactly 9 (5 from the start, stacks of "
              "2, 3 to deal), so the level cannot be won",
       std::nullopt},
      {"a spare, and stacks that make nine without it", {{1, 2, 3, 4, 5, 0}},
       with(NineForEveryCellBut({0}), {{6, 0}, {6, 7, 8, 9, 0}}), std::nullopt,
       file + "more than 9 pieces go to a cell (cell 0 gets 10); a cell completes with 9, so the rest are left over on "
              "the spawn slots"},
      {"too many for every cell", {}, with(NineForEveryCellBut({}), NineForEveryCellBut({})), std::nullopt,
       file + "more than 9 pieces go to a cell (cell 0 gets 18, cell 1 gets 18, cell 2 gets 18, cell 3 gets 18, cell 4 "
              "gets 18, cell 5 gets 18, cell 6 gets 18, cell 7 gets 18 and 4 more cells); a cell completes with 9, so "
              "the rest are left over on the spawn slots"},
  };
  for (const Case& c : cases) {
    const WrapperLevelData level{0, c.fullSlots, c.levelData};
    // Even the rows that can't be won must be well formed, so that the outcome below comes from
    // the loads alone. A failure here ends the whole test, not just the row.
    ASSERT_EQ(LevelDataValidation::Validate(level, "LevelData_0002.json", board), std::nullopt) << c.what;
    const auto loads = LevelDataValidation::CheckCellLoads(level, "LevelData_0002.json", board);
    EXPECT_EQ(loads.problem, c.problem) << c.what;
    EXPECT_EQ(loads.warning, c.warning) << c.what;
  }
}

// Each stack is used whole or not at all, and at most once. Pieces on the cell can't be taken
// away, so 10 or 12 can never become 9, while a cell that already holds 9 needs no stack.
TEST(LevelDataValidation, ACellCanBeCompletedWhenSomeOfItsStacksMakeExactlyNineWithWhatStandsOnIt) {
  struct Case {
    int onCell;
    std::vector<int> stacks;
    bool canMakeNine;
  };
  const Case cases[] = {
      {0, {9}, true},       {0, {5, 5}, false},   {5, {1, 4}, true},     {6, {4}, false},  {9, {}, true},
      {9, {1}, true},       {10, {}, false},      {12, {1, 2}, false},   {0, {}, false},   {3, {2, 2, 2}, true},
      {3, {4, 4}, false},   {1, {7, 1, 8}, true}, {0, {1, 2, 3, 3}, true}, {8, {2, 3}, false},
  };
  // Worked rows: 1 with {7, 1, 8} reaches 9 as 1 + 8 or as 1 + 7 + 1. 3 with {4, 4} gives only 3,
  // 7 or 11.
  for (const Case& c : cases)
    EXPECT_EQ(LevelDataValidation::CanMakeNine(c.onCell, c.stacks), c.canMakeNine)
        << c.onCell << " on the cell, stacks " << ::testing::PrintToString(c.stacks);
}

TEST(LevelDataValidation, CellLoadsOfAHugeBoardNeedNoTableOfItsCells) {
  // The board a picture makes can be far bigger than the level: the cells the stacks leave out are
  // found without walking every cell.
  const WrapperLevelData level{0, {}, {Nine(0), Nine(1)}};
  // The interior has (2^30 - 2) squared cells, about 2^60, which is far beyond a 32-bit int and
  // beyond any table in memory. With cells 0 and 1 filled, the first gap is cell 2.
  const auto loads =
      LevelDataValidation::CheckCellLoads(level, "LevelData_0002.json", LevelBoardSize{1 << 30, 1 << 30});
  EXPECT_EQ(loads.problem, "LevelData_0002.json: target cell 2 gets no pieces from FullSlots or LevelData; it needs 9 "
                           "to be completed, so the level cannot be won");
}

// Type is a zero-based index into the pictures, so with 3 of them 2 is the last valid value and 3
// is already outside. The stacks are empty here because this check does not depend on them.
TEST(LevelDataValidation, TypeMustNameOneOfThePictures) {
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{2, {}, {}}, "LevelData_0004.json", 3), std::nullopt);
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{3, {}, {}}, "LevelData_0004.json", 3),
            "LevelData_0004.json: Type 3 names no picture: there are 3 (0 to 2)");
  // Without pictures there is no valid range to print, so the message has a wording of its own.
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{0, {}, {}}, "LevelData_0004.json", 0),
            "LevelData_0004.json: Type 0 names no picture: there are no pictures");
}

}  // namespace
