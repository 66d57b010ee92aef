#pragma once
// LevelDataValidation: checks a level record against the board its picture makes, before anything
// is built from it, and names the first problem in the level author's terms
// ("LevelData_0003.json: LevelData[2][0]: segment type 12 is not 1 to 9").

#include <optional>
#include <string>
#include <string_view>

#include "game/model/WrapperLevelData.h"

namespace tq::vorn::game {

// Board size with the border ring included.
struct LevelBoardSize {
  int columns = 0;
  int rows = 0;
};

class LevelDataValidation {
 public:
  static constexpr float DefaultPixelsPerCell = 128.0f;

  // columns = width / pixelsPerCell and rows = height / pixelsPerCell, truncated toward zero; a
  // size that is not positive or not a number gives 0.
  static LevelBoardSize BoardSizeOf(float pictureWidth, float pictureHeight,
                                    float pixelsPerCell = DefaultPixelsPerCell);

  // The first problem, or nothing when the board can be built: a board of at least 3 x 3, every
  // stack of two to ten numbers, segment types 1 to 9, targets inside the interior, and at least one
  // cell not already complete.
  static std::optional<std::string> Validate(const WrapperLevelData& level, std::string_view fileName,
                                             LevelBoardSize board);
  static std::optional<std::string> Validate(const WrapperLevelData& level, std::string_view fileName,
                                             float pictureWidth, float pictureHeight,
                                             float pixelsPerCell = DefaultPixelsPerCell);

  // What the pieces sent to each cell by FullSlots and LevelData together mean for play, on a
  // record that passed Validate. A level with no stacks, or with an interior cell that gets fewer
  // than nine pieces, cannot be won: that cell can never complete. More than nine to a cell can be
  // won (the spare pieces stay behind on a spawn slot) but is most likely a slip of the level's author.
  struct CellLoads {
    std::optional<std::string> problem;  // why the level cannot be won, naming the first such cell
    std::optional<std::string> warning;  // the cells that get more than nine pieces, when it can be won
  };
  static CellLoads CheckCellLoads(const WrapperLevelData& level, std::string_view fileName, LevelBoardSize board);

  // Whether Type names one of `pictureCount` pictures.
  static std::optional<std::string> ValidateType(const WrapperLevelData& level, std::string_view fileName,
                                                 int pictureCount);
};

}  // namespace tq::vorn::game
