/*
 * Builds the level plans from fixed tables, lays a plan's stacks over its painted picture, and
 * formats layouts and camera placements as JSON text. The plans from levelPlans drive the rest: a
 * picture is painted for a plan, layLevel compares the cells of that picture to choose where
 * stacks go, and levelJson turns the resulting layout into text. cameraJson needs the plans alone.
 * The seeds derive from the level's index, and no state is kept between calls.
 */
#include "tools/datagen/levels.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/random.h"
#include "tools/datagen/distinct.h"
#include "game/board/CameraPlacement.h"

namespace datagen {
namespace {

// The separator goes before each value but the first, so {4, 7} gives [4, 7] and an empty vector
// gives []; JSON allows no trailing comma.
std::string list(const std::vector<int>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

// One inner list per line, indented to sit inside a top-level key; the closing bracket lines up
// with that key. No rows at all give a plain [] without line breaks.
std::string lists(const std::vector<std::vector<int>>& rows) {
  if (rows.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t i = 0; i < rows.size(); ++i) out += "    " + list(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
  return out + "  ]";
}

}  // namespace

// Level i takes row i of sizes and of palettes; its theme comes from themes for 0 to 7 and from
// laterThemes at i - 8 after that. The 8 and 12 themes together make up kLevelCount, so a change
// to that count needs matching rows in the tables, as the lookups have no bounds check.
std::vector<LevelPlan> levelPlans() {
  // Boards grow from 3 x 4 to 7 x 9 interior cells; each level has its own picture.
  const int sizes[kLevelCount][2] = {{3, 4}, {3, 4}, {4, 4}, {4, 5}, {4, 5}, {5, 5}, {5, 6}, {5, 6}, {5, 7}, {6, 7},
                                     {6, 7}, {6, 8}, {6, 8}, {7, 8}, {7, 8}, {7, 9}, {7, 9}, {7, 9}, {7, 9}, {7, 9}};
  const Theme themes[] = {Theme::Landscape, Theme::Seaside,    Theme::Flowers, Theme::Balloons,
                          Theme::NightCity, Theme::Underwater, Theme::Mandala, Theme::Space};
  const Palette palettes[] = {
      {hex(0x7EC8F0), hex(0xFCE6C9), hex(0x6C8EBF), hex(0x4E9A4B), hex(0xFFD166)},  // spring day
      {hex(0x5AB0E8), hex(0xFFE3B3), hex(0x2374AB), hex(0x7A5C3E), hex(0xFFF1A8)},  // bright coast
      {hex(0xFFF4E0), hex(0xA8E6A1), hex(0xFF6B8B), hex(0x9B5DE5), hex(0xFF9F1C)},  // meadow
      {hex(0x9ED8F7), hex(0xE8F6FF), hex(0xEF476F), hex(0x6AB04C), hex(0x118AB2)},  // balloon sky
      {hex(0x0B1D3A), hex(0x3D2C6B), hex(0x1A2340), hex(0xFFD76E), hex(0xFFF4D6)},  // night
      {hex(0x1FA2C7), hex(0x0A3D62), hex(0xFF7F50), hex(0xFFD6E0), hex(0xE9C46A)},  // reef
      {hex(0x264653), hex(0x2A9D8F), hex(0xE9C46A), hex(0xF4A261), hex(0xE76F51)},  // rosette
      {hex(0x0D0B26), hex(0x2B1055), hex(0x7B2FBE), hex(0xF4A259), hex(0x43AA8B)},  // space
      {hex(0xF6BD60), hex(0xF7EDE2), hex(0xB5838D), hex(0xB5541C), hex(0xFFF3B0)},  // autumn
      {hex(0xF08A5D), hex(0xF9ED69), hex(0x6A2C70), hex(0x3D2B1F), hex(0xFFF5C0)},  // sunset coast
      {hex(0xFDE2E4), hex(0xCDEAC0), hex(0xFFAFCC), hex(0xA2D2FF), hex(0xFFC8DD)},  // pastel garden
      {hex(0xF7B267), hex(0xFDE4CF), hex(0xD7263D), hex(0x7A6C5D), hex(0x1B998B)},  // evening flight
      {hex(0x240046), hex(0x5A189A), hex(0x10002B), hex(0xFF9E00), hex(0xE0AAFF)},  // purple city
      {hex(0x48CAE4), hex(0x023E8A), hex(0xF72585), hex(0xFFBE0B), hex(0xF4D35E)},  // tropical reef
      {hex(0x6D2E46), hex(0xA26769), hex(0xECE2D0), hex(0xD5B9B2), hex(0xF9C80E)},  // warm rosette
      {hex(0x011627), hex(0x0B3954), hex(0x2EC4B6), hex(0xFF9F1C), hex(0xE71D36)},  // teal space
      {hex(0xBFD7EA), hex(0xF2F7FA), hex(0x8AA1B1), hex(0x3E7C59), hex(0xFFF7D6)},  // winter
      {hex(0xFFB4A2), hex(0xFFE5D9), hex(0x4D908E), hex(0x6B4226), hex(0xFFF0B5)},  // dawn coast
      {hex(0xFFFCF2), hex(0xB8F2E6), hex(0xFF5D8F), hex(0x3A86FF), hex(0xFFBE0B)},  // bright meadow
      {hex(0x1D3557), hex(0x457B9D), hex(0xA8DADC), hex(0xF1FAEE), hex(0xE63946)},  // cool rosette
  };
  const Theme laterThemes[] = {Theme::Landscape, Theme::Seaside, Theme::Flowers, Theme::Balloons, Theme::NightCity,
                               Theme::Underwater, Theme::Mandala, Theme::Space, Theme::Landscape, Theme::Seaside,
                               Theme::Flowers, Theme::Mandala};
  std::vector<LevelPlan> plans;
  for (int i = 0; i < kLevelCount; ++i) {
    const Theme theme = i < 8 ? themes[i] : laterThemes[i - 8];
    // Rises evenly from 8 stacks on the first level to 30 on the last; level 10 gets 8 +
    // lround(11.58) = 20. The 22.0 keeps the division out of integer arithmetic.
    const int drops = 8 + static_cast<int>(std::lround(22.0 * i / (kLevelCount - 1)));
    plans.push_back({i, sizes[i][0], sizes[i][1], drops, {theme, palettes[i], 7919u * static_cast<std::uint32_t>(i + 1)}});
  }
  return plans;
}

// Both seeds here come from plan.index, not from the picture's seed, so laying the same plan over
// a repainted picture starts from the same candidate order and differs through the cells' looks.
// The picture must hold the interior cells plus a border cell on each side.
tq::vorn::game::LevelLayout layLevel(const LevelPlan& plan, const Canvas& picture) {
  tq::vorn::game::LevelLayoutPlan layoutPlan{plan.interiorColumns, plan.interiorRows, plan.drops,
                                             104729u + static_cast<std::uint64_t>(plan.index) * 31u, plan.index == 0, {}};
  const int cells = plan.interiorColumns * plan.interiorRows;
  // Candidates in an order of their own, so that the choice starts somewhere else on every level.
  std::vector<int> order(static_cast<std::size_t>(cells));
  for (int c = 0; c < cells; ++c) order[static_cast<std::size_t>(c)] = c;
  engine::SeededRandom rng(layoutPlan.seed ^ 0x9E3779B9u);
  // A Fisher-Yates shuffle from the end: each pass fixes slot n - 1 and goes on with the slots
  // before it. It relies on range leaving out its upper bound, since with n equal to cells an
  // index of n would lie past the end.
  for (int n = cells; n > 1; --n) std::swap(order[static_cast<std::size_t>(n - 1)], order[static_cast<std::size_t>(rng.range(0, n))]);
  std::vector<CellLook> looks;
  looks.reserve(static_cast<std::size_t>(cells));
  // Looks are stored by cell index, not in shuffled order, because the values in order are the
  // cell indices that refer to them.
  for (int c = 0; c < cells; ++c) looks.push_back(lookOf(picture, plan.interiorColumns, plan.interiorRows, c));
  // The first level's two teaching cells come first, as the layout deals them.
  layoutPlan.openCells = distinctCells(looks, order, tq::vorn::game::OpenCellsFor(layoutPlan),
                                       layoutPlan.teaches ? std::vector<int>{0, 1} : std::vector<int>{order.front()});
  return tq::vorn::game::LayLevel(layoutPlan);
}

// Type carries the level's index, the same number that main puts into the file name.
std::string levelJson(const LevelPlan& plan, const tq::vorn::game::LevelLayout& layout) {
  return "{\n  \"Type\": " + std::to_string(plan.index) + ",\n  \"FullSlots\": " + lists(layout.FullSlots) +
         ",\n  \"LevelData\": " + lists(layout.LevelData) + "\n}\n";
}

std::string cameraJson(const std::vector<LevelPlan>& plans) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::string> entries;
  for (const LevelPlan& plan : plans) {
    const int rows = plan.rows(), columns = plan.columns();
    // Several levels share a board size, so the first plan of a size writes the entry and later
    // ones are skipped. The key includes the border: an interior of 3 columns by 4 rows counts as
    // 6 rows by 5 columns.
    if (!seen.insert({rows, columns}).second) continue;
    // The game frames a board without a camera entry the same way, so the file and the fallback agree.
    const tq::vorn::game::CameraPlacement p = tq::vorn::game::DefaultCameraPlacement(rows, columns);
    // Doubled braces come out of fmt as single literal ones.
    entries.push_back(fmt::format(
        "    {{\"RowCount\": {}, \"ColumnCount\": {}, \"OSize\": {:.3f}, \"Position\": [{:.3f}, {:.3f}, {:.3f}], "
        "\"Rotation\": [{:.1f}, {:.1f}, {:.1f}]}}",
        rows, columns, p.orthographicSize, p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
        p.rotation.z));
  }
  std::string out = "{\n  \"CameraDatas\": [\n";
  for (std::size_t i = 0; i < entries.size(); ++i) out += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  return out + "  ]\n}\n";
}

}  // namespace datagen
