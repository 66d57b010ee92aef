/*
 * Gives fuzz targets a scratch folder for their input and tests the level validator by working out
 * its verdicts a second time. The first dataFolder() call makes the folder, silences the log and
 * registers the removal. checkValidation and checkTypeValidation test only the wording of a
 * refusal by Validate or ValidateType, but hold an acceptance against rules computed here from the
 * record. A disagreement ends in fail(), which aborts the process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"

namespace fuzz {

namespace fs = std::filesystem;
using tq::vorn::game::LevelBoardSize;
using tq::vorn::game::LevelDataValidation;
using tq::vorn::game::WrapperLevelData;

namespace {

// Only a label: the validators get it as the file name and checkRefusal expects it back as the
// prefix.
constexpr std::string_view kFileName = "LevelData_0001.json";

class DropSink final : public engine::LogSink {
 public:
  void write(const engine::LogEntry&) override {}
};

void removeFolder() {
  // With an error_code, remove_all reports a file system error instead of throwing out of an exit
  // handler, which would terminate the process.
  std::error_code ec;
  fs::remove_all(dataFolder(), ec);
}

// Runs inside the initialiser of dataFolder()'s static, so it must not call dataFolder() itself.
fs::path makeFolder() {
  std::string pattern = (fs::temp_directory_path() / "picstack_fuzz_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a temporary data folder");
  fs::create_directories(fs::path(pattern) / "LevelDatas");
  static DropSink drop;
  engine::log::setSink(&drop);
  return pattern;
}

// The last number is the target cell, its sign ignored: {3, 3, -4} puts two segments on cell 4,
// which fits a 5 by 6 board with 3 * 4 = 12 interior cells.
bool stackFitsBoard(const std::vector<int>& stack, std::int64_t interiorCells) {
  if (stack.size() < 2 || stack.size() > 10) return false;
  for (std::size_t k = 0; k + 1 < stack.size(); ++k)
    if (stack[k] < 1 || stack[k] > 9) return false;
  // Widened before negating, since the lowest int has no positive counterpart in int.
  const std::int64_t target = stack.back() < 0 ? -static_cast<std::int64_t>(stack.back()) : stack.back();
  return target < interiorCells;
}

void checkRefusal(const std::string& problem) {
  if (problem.rfind(std::string(kFileName) + ": ", 0) != 0 || problem.size() <= kFileName.size() + 2)
    fail("a refusal does not start with the file's name: " + problem);
}

// Whether some of the stacks to deal make exactly nine with what stands on the cell from the start:
// every total they can make, one stack at a time.
bool makesNine(std::int64_t start, const std::vector<std::int64_t>& toDeal) {
  if (start >= 9) return start == 9;
  std::set<std::int64_t> totals{start};
  // Looping over a copy lets each stack count at most once: from start 4, sizes 3 and 2 grow the
  // totals from {4} to {4, 7} to {4, 6, 7, 9}.
  for (const std::int64_t size : toDeal)
    for (const std::int64_t total : std::set<std::int64_t>(totals))
      if (total + size <= 9) totals.insert(total + size);
  return totals.count(9) > 0;
}

// On a record that passed Validate: the level is called winnable exactly when every interior cell
// gets nine pieces and some of its stacks to deal make exactly nine with those there from the
// start, and a winnable level is warned about exactly when some cell gets more than nine.
void checkCellLoads(const WrapperLevelData& level, LevelBoardSize board, std::int64_t interior) {
  const LevelDataValidation::CellLoads loads = LevelDataValidation::CheckCellLoads(level, kFileName, board);
  std::map<std::int64_t, std::int64_t> pieces;
  std::map<std::int64_t, std::int64_t> atStart;
  std::map<std::int64_t, std::vector<std::int64_t>> toDeal;
  for (const auto* list : {&level.FullSlots, &level.LevelData})
    for (const std::vector<int>& stack : *list) {
      const std::int64_t target = stack.back() < 0 ? -static_cast<std::int64_t>(stack.back()) : stack.back();
      const std::int64_t size = static_cast<std::int64_t>(stack.size()) - 1;
      pieces[target] += size;
      if (list == &level.FullSlots) atStart[target] += size;
      else toDeal[target].push_back(size);
    }
  // Only targeted cells have an entry, and checkValidation has already held targets below
  // interior, so equal counts mean no interior cell is left out.
  bool winnable = static_cast<std::int64_t>(pieces.size()) == interior;
  bool overfilled = false;
  for (const auto& [cell, count] : pieces) {
    winnable = winnable && count >= 9 && makesNine(atStart[cell], toDeal[cell]);
    overfilled = overfilled || count > 9;
  }
  if (loads.problem) checkRefusal(*loads.problem);
  if (winnable == loads.problem.has_value()) fail("the cell loads were judged wrongly winnable or not");
  if (winnable && overfilled != loads.warning.has_value())
    fail("the warning about cells with more than nine pieces is wrong");
  if (loads.warning) checkRefusal(*loads.warning);
}

}  // namespace

const fs::path& dataFolder() {
  // Never destroyed, so the exit handler that removes the folder can still read its name.
  static const fs::path* folder = [] {
    const auto* made = new fs::path(makeFolder());
    std::atexit(removeFolder);
    return made;
  }();
  return *folder;
}

void writeDataFile(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(dataFolder() / "LevelDatas" / std::string(fileName), std::ios::binary | std::ios::trunc);
  // After a failed open this writes nothing and the stream stays failed, so the one test below
  // covers both.
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) fail("cannot write the input into the temporary data folder");
}

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  // abort skips atexit handlers, so the temporary folder stays behind after a failed check.
  std::abort();
}

void checkValidation(const WrapperLevelData& level, LevelBoardSize board) {
  const auto problem = LevelDataValidation::Validate(level, kFileName, board);
  if (problem) {
    checkRefusal(*problem);
    return;
  }
  // Must come before the product: a 0 by 0 board would give -2 * -2 = 4 interior cells.
  if (board.columns < 3 || board.rows < 3) fail("a board without interior cells was accepted");
  const std::int64_t interior = static_cast<std::int64_t>(board.columns - 2) * (board.rows - 2);
  std::int64_t completeAtStart = 0;
  for (const auto* list : {&level.FullSlots, &level.LevelData})
    for (const std::vector<int>& stack : *list)
      if (!stackFitsBoard(stack, interior)) fail("a stack that does not fit the board was accepted");
  // More than nine numbers means nine segments plus the target, a stack complete from the start.
  for (const std::vector<int>& stack : level.FullSlots)
    if (stack.size() > 9) ++completeAtStart;
  if (completeAtStart >= interior) fail("a level with no cell left to complete was accepted");
  checkCellLoads(level, board, interior);
}

void checkTypeValidation(const WrapperLevelData& level, int pictureCount) {
  const auto problem = LevelDataValidation::ValidateType(level, kFileName, pictureCount);
  if (problem) {
    checkRefusal(*problem);
    return;
  }
  if (level.Type < 0 || level.Type >= pictureCount) fail("a Type that names no picture was accepted");
}

}  // namespace fuzz
