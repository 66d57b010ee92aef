#pragma once
// What the fuzz targets share: a private data folder to hand bytes to the file readers through the
// real file path, a log sink that drops the readers' information lines, and the checks that tie the
// validation's verdict to what the board builder will index.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "game/model/LevelDataValidation.h"
#include "game/model/WrapperLevelData.h"

namespace fuzz {

// A fresh folder with a LevelDatas/ subfolder, made once per process and removed at exit. Also
// silences the log for the rest of the process.
const std::filesystem::path& dataFolder();

// Replaces LevelDatas/<fileName> in dataFolder() with the bytes.
void writeDataFile(std::string_view fileName, const std::uint8_t* data, std::size_t size);

// Stops the process with a message on stderr: libFuzzer keeps the input as a crash.
[[noreturn]] void fail(std::string_view what);

// Validates the record on a board of that size and checks the verdict: a refusal names the file
// first; an acceptance means every stack has two to ten numbers, segment types 1 to 9 and a target
// inside the interior, so building the board cannot index outside it. On an accepted record the
// cell loads are checked too: winnable exactly when every cell gets nine pieces and some of its
// stacks make exactly nine, a warning exactly when one of a winnable level gets more.
void checkValidation(const tq::vorn::game::WrapperLevelData& level, tq::vorn::game::LevelBoardSize board);

// The same for the picture lookup: an accepted Type indexes one of pictureCount pictures.
void checkTypeValidation(const tq::vorn::game::WrapperLevelData& level, int pictureCount);

}  // namespace fuzz
