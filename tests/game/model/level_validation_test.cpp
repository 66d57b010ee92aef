// Validation of a level record against the board its picture makes: the first problem, in words
// a level author understands.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/model/LevelDataValidation.h"

namespace {

using tq::vorn::game::LevelBoardSize;
using tq::vorn::game::LevelDataValidation;
using tq::vorn::game::WrapperLevelData;
using Stacks = std::vector<std::vector<int>>;

TEST(LevelDataValidation, BoardSizeComesFromThePicturesPixels) {
  const LevelBoardSize board = LevelDataValidation::BoardSizeOf(640, 768);
  EXPECT_EQ(board.columns, 5);
  EXPECT_EQ(board.rows, 6);
  const LevelBoardSize truncated = LevelDataValidation::BoardSizeOf(700, 383);
  EXPECT_EQ(truncated.columns, 5);
  EXPECT_EQ(truncated.rows, 2);
  const LevelBoardSize broken = LevelDataValidation::BoardSizeOf(640, 768, 0);
  EXPECT_EQ(broken.columns, 0);
  EXPECT_EQ(LevelDataValidation::BoardSizeOf(-5, 1e30f).columns, 0);
}

TEST(LevelDataValidation, NamesTheFirstProblemWithFileListAndPosition) {
  struct Case {
    const char* what;
    Stacks fullSlots;
    Stacks levelData;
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
  for (const Case& c : cases) {
    WrapperLevelData level{0, c.fullSlots, c.levelData};
    EXPECT_EQ(LevelDataValidation::Validate(level, "LevelData_0003.json", 640, 768), c.problem) << c.what;
  }
}

TEST(LevelDataValidation, BoardWithoutInteriorOrWithoutCellsToCompleteIsRefused) {
  const WrapperLevelData single{0, {}, {{1, 0}}};
  EXPECT_EQ(LevelDataValidation::Validate(single, "LevelData_0001.json", 384, 256),
            "LevelData_0001.json: the picture gives a board of 3 columns x 2 rows, which has no interior cell inside "
            "its border; it needs at least 3 x 3");
  EXPECT_EQ(LevelDataValidation::Validate(single, "LevelData_0001.json", LevelBoardSize{3, 3}), std::nullopt);

  const std::vector<int> full = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  const WrapperLevelData allDone{0, {full}, {}};
  EXPECT_EQ(LevelDataValidation::Validate(allDone, "LevelData_0001.json", LevelBoardSize{3, 3}),
            "LevelData_0001.json: no cell is left to complete: FullSlots holds 1 full stacks for the 1 interior cells");
  const WrapperLevelData partlyFilled{0, {{1, 2, 0}}, {}};
  EXPECT_EQ(LevelDataValidation::Validate(partlyFilled, "LevelData_0001.json", LevelBoardSize{3, 3}), std::nullopt);
}

TEST(LevelDataValidation, TypeMustNameOneOfThePictures) {
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{2, {}, {}}, "LevelData_0004.json", 3), std::nullopt);
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{3, {}, {}}, "LevelData_0004.json", 3),
            "LevelData_0004.json: Type 3 names no picture: there are 3 (0 to 2)");
  EXPECT_EQ(LevelDataValidation::ValidateType(WrapperLevelData{0, {}, {}}, "LevelData_0004.json", 0),
            "LevelData_0004.json: Type 0 names no picture: there are no pictures");
}

}  // namespace
