#pragma once
// LevelDataValidation: checks a level record against the board its picture makes, before anything
// is built from it, and names the first problem in the level author's terms
// ("LevelData_0003.json: LevelData[2][0]: segment type 12 is not 1 to 9").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The most stacks and pieces a level may have, FullSlots and LevelData together: more than twice
  // what the largest board a picture makes needs (4096 pixels a side: 30 x 30 cells of nine pieces,
  // 8,100), and far beyond any level of the game. Every piece is a scene object built in one frame.
  static constexpr std::size_t MaxStacks = 20000;
  static constexpr std::size_t MaxPieces = 20000;

  // columns = width / pixelsPerCell and rows = height / pixelsPerCell, truncated toward zero; a
  // size that is not positive or not a number gives 0.
  static LevelBoardSize BoardSizeOf(float pictureWidth, float pictureHeight,
                                    float pixelsPerCell = DefaultPixelsPerCell);

  // The first problem, or nothing when the board can be built: a board of at least 3 x 3, at most
  // MaxStacks stacks and MaxPieces pieces, every stack of two to ten numbers, segment types 1 to 9,
  // targets inside the interior, and at least one cell not already complete.
  static std::optional<std::string> Validate(const WrapperLevelData& level, std::string_view fileName,
                                             LevelBoardSize board);
  static std::optional<std::string> Validate(const WrapperLevelData& level, std::string_view fileName,
                                             float pictureWidth, float pictureHeight,
                                             float pixelsPerCell = DefaultPixelsPerCell);

  // What the pieces sent to each cell by FullSlots and LevelData together mean for play, on a
  // record that passed Validate. A level with no stacks, or with an interior cell that gets fewer
  // than nine pieces or whose stacks make nine in no choice of them, cannot be won: that cell can
  // never complete. More than nine to a cell can be won (the spare pieces stay behind on a spawn
  // slot) but is most likely a slip of the level's author.
  struct CellLoads {
    std::optional<std::string> problem;  // why the level cannot be won, naming the first such cell
    std::optional<std::string> warning;  // the cells that get more than nine pieces, when it can be won
  };
  static CellLoads CheckCellLoads(const WrapperLevelData& level, std::string_view fileName, LevelBoardSize board);

  // Whether a cell with `onCell` pieces standing on its board slot can still be completed with some
  // of the stacks of its own that can still be put there (`stacks`, their sizes): stacks go whole,
  // and a cell completes only when a stack of exactly nine settles on it.
  static bool CanMakeNine(int onCell, const std::vector<int>& stacks);

  // Whether Type names one of `pictureCount` pictures.
  static std::optional<std::string> ValidateType(const WrapperLevelData& level, std::string_view fileName,
                                                 int pictureCount);
};

}  // namespace tq::vorn::game
