// The browser starts the game before the other levels' pictures and the music have arrived. The game
// scene on a data folder whose level 1 picture, filler tile and music are still on their way: the
// board is laid out from the sizes the build lists, every frame that would draw the picture waits for
// it and asks for it first, and once it is in, the next frame draws it as read from its file.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/board/DragLevelManager.h"
#include "game/model/GameModel.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::DragLevelManager;

const fs::path kData = PICSTACK_DATA_DIR;

// data/ as links, less the files given, which are "still on their way" until arrive() links them.
class ArrivingData {
 public:
  explicit ArrivingData(std::vector<std::string> away) : away_(std::move(away)) {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("picstack-arriving-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kData)) {
      const fs::path relative = fs::relative(entry.path(), kData);
      if (entry.is_directory()) fs::create_directories(path_ / relative);
      else if (std::find(away_.begin(), away_.end(), relative.generic_string()) == away_.end())
        fs::create_symlink(entry.path(), path_ / relative);
    }
  }
  ~ArrivingData() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  void arrive(const std::string& name) const { fs::create_symlink(kData / name, path_ / name); }
  const fs::path& path() const { return path_; }
  const std::vector<std::string>& away() const { return away_; }

 private:
  std::vector<std::string> away_;
  fs::path path_;
};

// Level 1's picture type, and its filler tile and picture, in name order.
struct LevelOne {
  int type = 0;
  std::vector<std::string> pictures;
};

LevelOne levelOne() {
  testing_support::TestEngine t(kData);
  const auto record = tq::vorn::game::GameModel(t.engine).GetLevelData(1);
  char picture[40], filler[40];
  std::snprintf(picture, sizeof picture, "Pictures/Level_%02d.jpg", record->Type);
  std::snprintf(filler, sizeof filler, "Pictures/Filler_%02d.jpg", record->Type);
  return {record->Type, {filler, picture}};
}

// The game scene on level 1 with the files of `data` that are away expected, as the page lists them.
struct WaitingScene {
  explicit WaitingScene(const ArrivingData& data) : t(data.path()) {
    engine::IncomingFiles& incoming = t.engine.appData().incoming();
    for (const std::string& name : data.away()) {
      const bool picture = name.rfind("Pictures/", 0) == 0;
      const auto real = picture ? engine::Texture::loadDeferred(kData / name) : nullptr;
      incoming.expect(name, {fs::file_size(kData / name), real ? real->width() : 0, real ? real->height() : 0});
    }
    incoming.setHurry([this](const std::string& name) { hurried.push_back(name); });
    t.engine.store().setInt("Level", 1);
    t.engine.store().setInt("Tutorial", 1);
    scenes::registerScenes(t.engine.scenes());
    t.engine.scenes().load(scenes::kGameScene);
    t.frame();
  }
  std::vector<std::string> waiting() const {
    std::vector<std::string> names = t.engine.lastFrame().waitingFor;
    std::sort(names.begin(), names.end());
    return names;
  }
  DragLevelManager& board() { return *t.scene().findObjectOfType<DragLevelManager>(); }

  testing_support::TestEngine t;
  std::vector<std::string> hurried;
};

TEST(FilesOnTheirWay, ALevelIsLaidOutFromTheListedSizesAndItsFramesWaitUntilThePictureIsIn) {
  engine::CaptureSink log(true);
  const LevelOne level = levelOne();
  std::vector<std::string> away = level.pictures;
  away.push_back("Sounds/Music.mp3");
  const ArrivingData data(away);
  WaitingScene scene(data);
  scene.t.frame();  // the board builds level 1

  // Laid out as on the whole data folder, with no error: the music, too, is a clip that plays later.
  testing_support::GameSceneFixture whole(kData, 1, 1);
  whole.t.frame();
  const DragLevelManager& reference = *whole.t.scene().findObjectOfType<DragLevelManager>();
  EXPECT_EQ(scene.board()._rows, reference._rows);
  EXPECT_EQ(scene.board()._columns, reference._columns);
  EXPECT_EQ(scene.board()._pieces.size(), reference._pieces.size());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});

  const std::vector<std::string>& pictures = level.pictures;
  EXPECT_EQ(scene.waiting(), pictures);
  scene.t.frames(5);
  EXPECT_EQ(scene.waiting(), pictures) << "every frame that would draw them waits";
  for (const std::string& name : pictures)
    EXPECT_NE(std::find(scene.hurried.begin(), scene.hurried.end(), name), scene.hurried.end()) << name;
  EXPECT_EQ(std::count(scene.hurried.begin(), scene.hurried.end(), "Sounds/Music.mp3"), 0) << "no frame draws it";
  const std::shared_ptr<engine::Texture> picture = scene.board()._sprites[static_cast<std::size_t>(level.type)]->texture();
  EXPECT_FALSE(picture->pixelsInMemory()) << "nothing read the picture before it was there";
  // A waiting frame is not drawn: what it would have put on the GPU goes with the next frame.
  const std::size_t preloads = scene.t.engine.lastFrame().preloads.size();
  EXPECT_GT(preloads, 0u);

  for (const std::string& name : pictures) {
    data.arrive(name);
    scene.t.engine.appData().incoming().arrived(name);
  }
  scene.t.frame();
  EXPECT_EQ(scene.waiting(), std::vector<std::string>{});
  EXPECT_EQ(scene.t.engine.lastFrame().preloads.size(), preloads);
  const auto fromFile = engine::Texture::load(kData / pictures[1]);
  for (const auto& [x, y] : {std::pair{3, 5}, std::pair{200, 300}, std::pair{fromFile->width() - 2, fromFile->height() - 9}})
    EXPECT_EQ(picture->pixel(x, y), fromFile->pixel(x, y));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(FilesOnTheirWay, APictureThatNeverArrivesIsNamedAndTheLevelGoesOnWithoutIt) {
  engine::CaptureSink log(true);
  const LevelOne level = levelOne();
  const ArrivingData data(level.pictures);
  WaitingScene scene(data);
  scene.t.frames(3);
  ASSERT_EQ(scene.waiting().size(), 2u);

  const std::string& picture = level.pictures[1];
  scene.t.engine.appData().incoming().failed(picture, "the server answered 404");
  scene.t.frame();
  EXPECT_EQ(scene.waiting(), std::vector<std::string>{level.pictures[0]}) << "the filler tile still comes";
  ASSERT_FALSE(log.errors().empty());
  EXPECT_EQ(log.errors()[0], "the data file '" + picture + "' did not arrive (the server answered 404); the game goes "
                             "on without it");
  // Reading it now fails as for a missing file: drawn white, with the reason.
  log.clear();
  EXPECT_EQ(scene.board()._sprites[static_cast<std::size_t>(level.type)]->texture()->pixel(3, 3), engine::Color::white());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("No such file or directory; it is drawn white"), std::string::npos) << log.errors()[0];
}

}  // namespace
