// picstack-datagen: writes the game's level files, camera file and pictures into a data folder, or
// the browser page's app icons and its loading screen's picture into a folder of their own.
//   picstack-datagen data                                      (run from the repository root;
//   picstack-datagen --icons engine/backend/web/page/icons      the output is committed)
//   picstack-datagen --photo docs/photo.jpg                     a photo-like picture to play as a level

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <stb_image_write.h>

#include "tools/datagen/distinct.h"
#include "tools/datagen/icons.h"
#include "tools/datagen/levels.h"
#include "tools/datagen/photo.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/png.h"
#include "tools/datagen/sprites.h"

namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text) {
  // Binary mode keeps line breaks as single characters, so the text comes out the same on every
  // platform. A stream that failed to open stays failed through the write, so the returned state
  // covers that case too.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

bool writePng(const fs::path& path, const datagen::Canvas& canvas) {
  return datagen::writePng(path, canvas.width(), canvas.height(), canvas.rgba8());
}

// The pictures are opaque paintings with soft gradients: JPEG keeps them at a third of PNG's size.
// At 90 (colour at half resolution) a render of the board shows no change against the lossless
// picture: a channel moves by at most 41 of 255 on a few pixels of a sharp coloured edge, and the
// render differs from the lossless one at a PSNR of 48 dB or more.
constexpr int kPictureQuality = 90;

bool writeJpg(const fs::path& path, const datagen::Canvas& canvas) {
  const auto pixels = canvas.rgba8();
  return stbi_write_jpg(path.c_str(), canvas.width(), canvas.height(), 4, pixels.data(), kPictureQuality) != 0;
}

}  // namespace

// Pictures painted for a level before the generator gives up on it, and the seed step between them.
constexpr int kPictureAttempts = 8;
constexpr std::uint32_t kReseed = 101u;

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    const fs::path folder = argv[2];
    fs::create_directories(folder);
    for (const auto& icon : datagen::paintIcons())
      if (!writePng(folder / (icon.name + ".png"), icon.canvas)) return 1;
    if (!writeJpg(folder / "splash.jpg", datagen::paintSplash())) return 1;
    std::printf("wrote the app icons and the loading screen's picture to %s\n", folder.c_str());
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--photo") {
    const datagen::Canvas photo = datagen::paintPhoto(1200, 1600);
    const auto pixels = photo.rgba8();
    if (!stbi_write_jpg(argv[2], photo.width(), photo.height(), 4, pixels.data(), 90)) return 1;
    std::printf("wrote the photo %s\n", argv[2]);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: picstack-datagen DATA_DIR\n       picstack-datagen --icons ICON_DIR\n"
                         "       picstack-datagen --photo FILE.jpg\n");
    return 2;
  }
  const fs::path root = argv[1];
  fs::create_directories(root / "LevelDatas");
  fs::create_directories(root / "Pictures");
  const auto plans = datagen::levelPlans();
  for (auto plan : plans) {
    // Stacks go to cells that look apart; when even those come too close, the picture is painted
    // anew from the next seed.
    datagen::Canvas picture(1, 1);
    tq::vorn::game::LevelLayout layout;
    datagen::ClosestPair closest;
    for (int attempt = 0; attempt < kPictureAttempts; ++attempt) {
      if (attempt > 0) plan.picture.seed += kReseed;
      picture = datagen::paintPicture(plan.picture, plan.columns() * datagen::kPixelsPerCell,
                                      plan.rows() * datagen::kPixelsPerCell);
      layout = datagen::layLevel(plan, picture);
      std::set<int> open;
      for (const auto& stack : layout.LevelData) open.insert(stack.back());
      closest = datagen::closestPair(picture, plan.interiorColumns, plan.interiorRows,
                                     std::vector<int>(open.begin(), open.end()));
      if (closest.distance >= datagen::kDistinctCells) break;
    }
    if (closest.distance < datagen::kDistinctCells) {
      std::fprintf(stderr, "level %d: cells %d and %d still look alike (%.1f apart) after %d pictures; change its theme\n",
                   plan.index, closest.a, closest.b, closest.distance, kPictureAttempts);
      return 1;
    }
    const std::string levelName = fmt::format("LevelData_{:04}.json", plan.index);
    if (!writeText(root / "LevelDatas" / levelName, datagen::levelJson(plan, layout))) return 1;
    if (!writeJpg(root / "Pictures" / fmt::format("Level_{:02}.jpg", plan.index), picture)) return 1;
    if (!writeJpg(root / "Pictures" / fmt::format("Filler_{:02}.jpg", plan.index), datagen::paintFillerTile(plan.picture)))
      return 1;
    std::printf("level %2d: %d x %d cells, %2zu stacks to place, %2zu standing, %s picture; cells %d and %d the "
                "closest, %.1f apart\n",
                plan.index, plan.interiorColumns, plan.interiorRows, layout.LevelData.size(), layout.FullSlots.size(),
                datagen::themeName(plan.picture.theme), closest.a, closest.b, closest.distance);
  }
  if (!writeText(root / "LevelDatas" / "Camera.json", datagen::cameraJson(plans))) return 1;
  fs::create_directories(root / "Sprites");
  for (const auto& sprite : datagen::paintSprites())
    if (!writePng(root / "Sprites" / (sprite.name + ".png"), sprite.canvas)) return 1;
  std::printf("wrote %zu levels, their pictures, Camera.json and the interface sprites to %s\n", plans.size(), root.c_str());
  return 0;
}
