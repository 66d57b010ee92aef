/*
 * Makes a level from a decoded picture and reads stored levels back from their text.
 * MakePlayerLevel settles the board, crops the picture to it with the border ring, seeds the stack
 * dealing with a hash of the cropped pixels and takes the filler colour from their mean.
 * PlayerBoardProblem holds the size rule for both the default choice and the making. Bad input
 * comes back as a problem text beside an empty result.
 */
#include "game/model/PlayerLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/digest.h"
#include "game/model/LevelLayout.h"

namespace tq::vorn::game {

using framework::io::FileSystem;

namespace {

constexpr int kDefaultCells = 30;
constexpr float kPi = 3.14159265f;

// Clamping comes before scaling because a bright channel can pass 1 on a small dot: 0.9 times a
// shade of 1.175 is 1.0575, which must end as 255 and not wrap.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::string PlayerLevel::ToText() const { return nlohmann::json(*this).dump(); }

// The values follow the field order of WrapperLevelData; both lists have the same type, so
// swapping them would still compile.
WrapperLevelData PlayerLevel::Record() const { return WrapperLevelData{Type, FullSlots, LevelData}; }

PlayerLevelRead ReadPlayerLevel(std::string_view text) {
  PlayerLevelRead read;
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) {
      read.problem = fmt::format("it is {}, not a record", json.type_name());
      return read;
    }
    // Tested before the fields are mapped, so a record of another version is refused for its
    // version and not for some field. Reading a long long keeps 4294967297 from narrowing to 1.
    if (const auto version = json.find("Version"); version == json.end() || !version->is_number_integer() ||
                                                   version->get<long long>() != PlayerLevel::CurrentVersion) {
      read.problem = fmt::format("it is not of version {} of the record", PlayerLevel::CurrentVersion);
      return read;
    }
    PlayerLevel level = FileSystem::FromJson<PlayerLevel>(json);
    // The picture is a file of the user folder: a plain name under it, never a way out of it.
    const std::filesystem::path picture(level.Picture);
    if (level.Picture.empty() || picture.is_absolute() ||
        std::any_of(picture.begin(), picture.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
      read.problem = fmt::format("its Picture '{}' is no file of the user folder", level.Picture);
      return read;
    }
    if (level.Filler.size() != 3) {
      read.problem = fmt::format("its Filler has {} numbers; it needs three (r, g, b)", level.Filler.size());
      return read;
    }
    // Set last, after the checks, so the caller gets either a level or a problem.
    read.level = std::move(level);
  } catch (const std::exception& e) {
    read.problem = e.what();
  }
  return read;
}

std::optional<std::string> PlayerBoardProblem(PlayerBoardSize board) {
  const int cells = board.Rows * board.Columns;
  // The side limits alone would let through 3 x 3 (9 cells) and 8 x 8 (64), so the cell count is
  // tested too.
  if (board.Rows < PlayerLevel::MinSide || board.Columns < PlayerLevel::MinSide || board.Rows > PlayerLevel::MaxSide ||
      board.Columns > PlayerLevel::MaxSide || cells < PlayerLevel::MinCells || cells > PlayerLevel::MaxCells)
    return fmt::format("a board of {} x {} cells cannot be played: boards have {} to {} rows and columns and {} to "
                       "{} cells (3x4 to 7x9)",
                       board.Rows, board.Columns, PlayerLevel::MinSide, PlayerLevel::MaxSide, PlayerLevel::MinCells,
                       PlayerLevel::MaxCells);
  return std::nullopt;
}

PlayerBoardSize DefaultPlayerBoard(int pictureWidth, int pictureHeight) {
  // A size without area counts as square, which keeps the logarithm below defined and leads to 5 x
  // 5.
  const double aspect = pictureWidth > 0 && pictureHeight > 0 ? static_cast<double>(pictureWidth) / pictureHeight : 1.0;
  PlayerBoardSize best{5, 5};
  double bestScore = 1e9;
  for (int rows = PlayerLevel::MinSide; rows <= PlayerLevel::MaxSide; ++rows)
    for (int columns = PlayerLevel::MinSide; columns <= PlayerLevel::MaxSide; ++columns) {
      const int cells = rows * columns;
      if (cells < 24 || cells > 36 || PlayerBoardProblem({rows, columns})) continue;
      // What is cut away counts most; a size far from the middle of the shipped ones breaks ties.
      const double shape = std::abs(std::log(static_cast<double>(columns + 2) / (rows + 2) / aspect));
      // The logarithm makes twice too wide cost as much as twice too tall. For 1600 x 1200, 4 rows
      // of 6 columns match exactly (8 / 6 with the border) and score 0.012 for being 6 cells off
      // 30; 5 rows of 7 score about 0.046.
      const double score = shape + 0.002 * std::abs(cells - kDefaultCells);
      if (score < bestScore) {
        bestScore = score;
        best = {rows, columns};
      }
    }
  return best;
}

PlayerLevelMaking MakePlayerLevel(const engine::DecodedPicture& picture, std::string name,
                                  std::optional<PlayerBoardSize> board) {
  PlayerLevelMaking making;
  const PlayerBoardSize size = board.value_or(DefaultPlayerBoard(picture.shownWidth(), picture.shownHeight()));
  if (auto problem = PlayerBoardProblem(size)) {
    making.problem = *problem;
    return making;
  }
  MadePlayerLevel made;
  made.picture = engine::cropToFill(picture, (size.Columns + 2) * PlayerLevel::PixelsPerCell,
                                    (size.Rows + 2) * PlayerLevel::PixelsPerCell);
  if (made.picture.rgba.empty()) {
    making.problem = "the picture has no pixels";
    return making;
  }
  // This view points into made.picture, so it must be used before made is moved away below.
  const std::string_view pixels(reinterpret_cast<const char*>(made.picture.rgba.data()), made.picture.rgba.size());
  LevelLayoutPlan plan;
  plan.interiorColumns = size.Columns;
  plan.interiorRows = size.Rows;
  plan.drops = DropsForBoard(size.Columns, size.Rows);
  plan.seed = engine::fnv1a64(pixels);
  const LevelLayout layout = LayLevel(plan);

  const engine::Color mean = engine::meanColour(made.picture);
  // Picture stays empty here and ReadPlayerLevel refuses an empty one, so it must be filled before
  // the record is stored.
  made.level.Name = std::move(name);
  made.level.Filler = {mean.r, mean.g, mean.b};
  made.level.FullSlots = layout.FullSlots;
  made.level.LevelData = layout.LevelData;
  making.made = std::move(made);
  return making;
}

engine::Bitmap PlayerFillerTile(const std::vector<float>& colour) {
  constexpr int kSize = PlayerLevel::PixelsPerCell;
  engine::Bitmap tile;
  tile.width = tile.height = kSize;
  tile.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
  const float r = colour.size() == 3 ? colour[0] : 0.8f;
  const float g = colour.size() == 3 ? colour[1] : 0.8f;
  const float b = colour.size() == 3 ? colour[2] : 0.8f;
  // The picture's own mean colour, lightened towards a soft grey so the board stands out from it,
  // under a gentle wave and two rows of dots that repeat without a seam.
  const auto base = [](float c) { return c * 0.6f + 0.75f * 0.4f; };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float wave = 0.5f + 0.25f * std::sin(x * 2.0f * kPi / kSize) * std::sin(y * 2.0f * kPi / kSize);
      float shade = 1.0f - 0.1f * wave;
      // The centres sit at a quarter and three quarters of 128, and no dot reaches an edge (96 +
      // 9.5 = 105.5); another PixelsPerCell would need new centres.
      for (const auto [cx, cy, radius, lift] : {std::array<float, 4>{32, 32, 9, 0.12f}, std::array<float, 4>{96, 96, 9, 0.12f},
                                                std::array<float, 4>{96, 32, 4, 0.2f}, std::array<float, 4>{32, 96, 4, 0.2f}}) {
        const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // The clamp softens the rim over one pixel: at distance 9 from a large dot's centre, half
        // the lift is added.
        shade += lift * std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
      }
      std::uint8_t* p = &tile.rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
      p[0] = Byte(base(r) * shade);
      p[1] = Byte(base(g) * shade);
      p[2] = Byte(base(b) * shade);
      p[3] = 255;
    }
  return tile;
}

}  // namespace tq::vorn::game
