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

  // Whether the level can be finished as far as the piece counts go: no cell is sent more than nine
  // pieces by FullSlots and LevelData together (the board refuses such a level).
  static std::optional<std::string> ValidateCellLoads(const WrapperLevelData& level, std::string_view fileName);

  // Whether Type names one of `pictureCount` pictures.
  static std::optional<std::string> ValidateType(const WrapperLevelData& level, std::string_view fileName,
                                                 int pictureCount);
};

}  // namespace tq::vorn::game
