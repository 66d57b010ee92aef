// A level made from the player's picture, in the real game scene on a real user folder: pictures
// given the way the platforms give them (a file dropped, the settings' photo button), played to their
// win by the player bot's fingers, kept across the game's end, and bad pictures told to the player
// while the level in play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/analytics.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/PlayerPictures.h"
#include "game/board/Slot.h"
#include "game/screens/Notice.h"
#include "scenes/play/player_bot.h"
#include "scenes/scenes.h"
#include "tests/support/test_pictures.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::game::DragLevelManager;
using tq::vorn::game::Notice;
using tq::vorn::game::PlayerPictures;
using testing_support::writeFile;

constexpr long long kFrames = 30000;

// A folder of the test's own (the user folder, the pictures), removed at the end.
struct Folder {
  Folder() : path(fs::temp_directory_path() / fmt::format("picstack-picture-{}-{}", ::getpid(), counter++)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
  static inline int counter = 0;
};

// One run of the game on a user folder, from the game scene's load until the object goes (as a kill
// ends it: without a word to the game).
class Game {
 public:
  explicit Game(const fs::path& user, std::optional<int> level = {})
      : engine_(backend_, engine::EngineOptions{PICSTACK_DATA_DIR, user, false, false}) {
    if (level) engine_.store().setInt("Level", *level);
    // Past the first game's demonstration.
    engine_.store().setInt("Tutorial", 1);
    engine_.analytics().initialize();
    scenes::registerScenes(engine_.scenes());
    engine_.scenes().load(scenes::kGameScene);
    engine_.runFrame();
    engine_.runFrame();
    board_ = engine_.scene().findObjectOfType<DragLevelManager>();
    notice_ = engine_.scene().findObjectOfType<Notice>(true);
  }

  engine::HeadlessBackend& backend() { return backend_; }
  engine::Engine& engine() { return engine_; }
  DragLevelManager& board() { return *board_; }
  scenes::PlayerBot& bot() { return bot_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.runFrame();
  }
  bool playUntil(const std::function<bool()>& reached, long long frames = kFrames) {
    for (long long i = 0; i < frames; ++i) {
      bot_.tick();
      engine_.runFrame();
      if (reached()) return true;
    }
    return false;
  }
  // Gives the game a file as a drop on its window does, and lets it make its level.
  void give(const fs::path& file, std::string name = {}) {
    backend_.giveFile({file, name.empty() ? file.filename().string() : name, {}});
    frames(3);
  }
  std::string notice() const { return notice_ ? notice_->Shown() : "(no notice)"; }
  std::string label() {
    const engine::SceneObject* object = engine_.scene().find("LevelText");
    return object ? object->getComponent<engine::Text>()->text() : "(no label)";
  }
  glm::vec2 control(const char* name) {
    const engine::SceneObject* object = engine_.scene().find(name);
    return object ? object->getComponent<engine::RectTransform>()->screenBounds().center() : glm::vec2(-1.0f);
  }
  std::vector<std::string> analytics() const {
    std::vector<std::string> out;
    for (const auto& e : engine_.analytics().storedEvents()) out.push_back(std::string(engine::toString(e.status)) + " " + e.id);
    return out;
  }
  int stacksToPlace() const {
    int count = static_cast<int>(board_->_parentPieces.size());
    for (const auto& spawn : board_->_SpawnSlots) count += spawn && spawn->piece ? 1 : 0;
    return count;
  }
  // The board as it stands: each slot's stack as its parent's segment type, cell and piece count.
  std::vector<std::string> stacks() const {
    std::vector<std::string> out;
    const auto add = [&](const char* where, const tq::vorn::game::Slot* slot) {
      if (slot && slot->piece)
        out.push_back(fmt::format("{} {}: {} of cell {}, {} pieces", where, slot->SlotId, static_cast<int>(slot->piece->segmentType),
                                  slot->piece->SlotId, slot->piece->ContainPiece.size() + 1));
    };
    for (const auto& row : board_->_slots)
      for (const auto& slot : row) add("board", slot.get());
    for (const auto& spawn : board_->_SpawnSlots) add("spawn", spawn.get());
    out.push_back(fmt::format("{} of {} complete", board_->_complatedPieceCount, board_->_pieceCount));
    return out;
  }

 private:
  engine::HeadlessBackend backend_;
  engine::Engine engine_;
  DragLevelManager* board_ = nullptr;
  Notice* notice_ = nullptr;
  scenes::PlayerBot bot_{engine_};
};

bool pictureFilesLeft(const fs::path& user) {
  std::error_code ec;
  return fs::exists(user / "PlayerLevel", ec) && !fs::is_empty(user / "PlayerLevel", ec);
}

TEST(PlayerLevelScene, APictureOfEachKindAndShapeBecomesALevelThatIsWonAndThenTheLevelComesBack) {
  Folder user, pictures;
  const struct {
    const char* name;
    std::string bytes;
    int rows, columns;  // the board it gets, border ring included
  } cases[] = {
      {"portrait.png", engine::encodePng(testing_support::photoLike(600, 800)), 8, 6},
      // Stored as a landscape, shown upright: the camera's tag turns it a quarter.
      {"upright.jpg", testing_support::jpegWithOrientation(testing_support::photoLike(1200, 900), 6), 8, 6},
      {"landscape.jpg", engine::encodeJpeg(testing_support::photoLike(1600, 900)), 6, 11},
      {"tiny.png", engine::encodePng(testing_support::photoLike(64, 64)), 7, 7},
      {"see-through.png", engine::encodePng(testing_support::paintBitmap(300, 300, [](int x, int y) {
         return testing_support::Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90};
       }, 128)), 7, 7},
      {"panorama.jpg", engine::encodeJpeg(testing_support::photoLike(4096, 1024)), 5, 11},
  };
  Game game(user.path, 3);
  ASSERT_EQ(game.board()._rows, 7);  // level 3: 4 x 5 cells
  const std::vector<std::string> level3 = game.stacks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(pictures.path / c.name, c.bytes);
    game.give(pictures.path / c.name);
    ASSERT_TRUE(game.board().IsPlayerLevel()) << game.notice();
    EXPECT_EQ(game.notice(), "");
    EXPECT_EQ(game.label(), "Your picture");
    EXPECT_EQ(game.board()._rows, c.rows);
    EXPECT_EQ(game.board()._columns, c.columns);
    const std::size_t reports = game.bot().reports().size();
    ASSERT_TRUE(game.playUntil([&] { return !game.board().IsPlayerLevel() && !game.board()._pieces.empty(); }))
        << game.bot().problem();
    ASSERT_GT(game.bot().reports().size(), reports);
    EXPECT_TRUE(game.bot().reports()[reports].won);
    EXPECT_EQ(game.bot().reports()[reports].picture, fmt::format("your picture '{}'", c.name));
    // Back on the level it was on, as it was left, and nothing of the picture is kept.
    EXPECT_EQ(game.engine().store().getInt("Level"), 3);
    EXPECT_EQ(game.stacks(), level3);
    EXPECT_EQ(game.label(), "Level 3 ");
    EXPECT_FALSE(pictureFilesLeft(user.path));
    EXPECT_FALSE(game.engine().store().getText("PlayerLevel"));
  }
  // Analytics names each picture's level as a player's, and level 3 started once.
  const std::vector<std::string> events = game.analytics();
  ASSERT_EQ(events.size(), 1 + 2 * std::size(cases));
  EXPECT_EQ(events[0], "Start LevelID 00003");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(events[1 + 2 * i].rfind("Start PlayerLevel ", 0), 0u) << events[1 + 2 * i];
    EXPECT_EQ(events[2 + 2 * i], "Complete" + events[1 + 2 * i].substr(5));
  }
}

TEST(PlayerLevelScene, TheLevelPutAsideMidPlayComesBackAsItWasLeft) {
  Folder user, pictures;
  writeFile(pictures.path / "photo.jpg", engine::encodeJpeg(testing_support::photoLike(900, 1200)));
  Game game(user.path, 2);
  // The bot's finger has just taken its third stack when the picture comes.
  ASSERT_TRUE(game.playUntil([&] { return game.bot().reports().back().drops == 3; }));
  const std::vector<std::string> left = game.stacks();
  game.give(pictures.path / "photo.jpg");
  ASSERT_TRUE(game.board().IsPlayerLevel());
  ASSERT_TRUE(game.playUntil([&] { return !game.board().IsPlayerLevel() && !game.board()._pieces.empty(); }));
  EXPECT_TRUE(game.board().IsResumedLevel());
  EXPECT_EQ(game.stacks(), left);
  const std::vector<std::string> events = game.analytics();
  EXPECT_EQ(events.front(), "Start LevelID 00002");
  EXPECT_EQ(std::count(events.begin(), events.end(), "Start LevelID 00002"), 1);
}

TEST(PlayerLevelScene, AGameEndedMidPictureStartsAgainOnThePictureAsItWasLeft) {
  Folder user, pictures;
  writeFile(pictures.path / "photo.png", engine::encodePng(testing_support::photoLike(800, 800)));
  std::size_t stacks = 0;
  {
    Game game(user.path, 4);
    game.give(pictures.path / "photo.png");
    ASSERT_TRUE(game.board().IsPlayerLevel());
    stacks = game.board()._parentPiecesTutorial.size();
    // Ended as the third stack is taken: two have landed and were saved.
    ASSERT_TRUE(game.playUntil([&] { return game.bot().reports().back().drops == 3; }));
  }
  Game again(user.path);
  ASSERT_TRUE(again.board().IsPlayerLevel());
  EXPECT_TRUE(again.board().IsResumedLevel());
  EXPECT_EQ(again.label(), "Your picture");
  EXPECT_EQ(static_cast<std::size_t>(again.stacksToPlace()), stacks - 2);
  ASSERT_TRUE(again.playUntil([&] { return !again.board().IsPlayerLevel() && !again.board()._pieces.empty(); }));
  EXPECT_EQ(static_cast<std::size_t>(again.bot().reports().front().drops), stacks - 2);
  EXPECT_EQ(again.engine().store().getInt("Level"), 4);
  // The first run reported the picture's start; the second went on with the same attempt.
  const std::vector<std::string> events = again.analytics();
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("Start PlayerLevel", 0) == 0; }), 1);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("Complete PlayerLevel", 0) == 0; }), 1);
}

TEST(PlayerLevelScene, AGameEndedOnThePicturesWinStartsAgainOnThatWinAndNextGoesBack) {
  // Ended in the frame of the last cell, in the wait before the win screen, and on it.
  for (const int framesAfterWin : {0, 90, 240}) {
    SCOPED_TRACE(fmt::format("{} frames after the win", framesAfterWin));
    Folder user, pictures;
    writeFile(pictures.path / "photo.png", engine::encodePng(testing_support::photoLike(800, 800)));
    {
      Game game(user.path, 3);
      game.give(pictures.path / "photo.png");
      ASSERT_TRUE(game.board().IsPlayerLevel());
      ASSERT_TRUE(game.playUntil([&] { return game.board().IsWon(); }));
      game.frames(framesAfterWin);
    }
    Game again(user.path);
    ASSERT_TRUE(again.board().IsPlayerLevel());
    EXPECT_TRUE(again.board().IsWon());
    const engine::SceneObject* winView = again.engine().scene().find("WinView");
    ASSERT_NE(winView, nullptr);
    EXPECT_TRUE(winView->activeSelf()) << "the first frames show the picture's win screen";
    const std::vector<std::string> events = again.analytics();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("Complete PlayerLevel", 0) == 0; }), 1);
    // Next goes back to the level put aside, which is still level 3.
    ASSERT_TRUE(again.playUntil([&] { return !again.board().IsPlayerLevel() && !again.board()._pieces.empty(); }));
    EXPECT_EQ(again.engine().store().getInt("Level"), 3);
    EXPECT_EQ(again.label(), "Level 3 ");
  }
}

TEST(PlayerLevelScene, APictureThatCannotBePlayedIsNamedAndTheLevelInPlayGoesOn) {
  Folder user, pictures;
  const std::string jpeg = engine::encodeJpeg(testing_support::photoLike(600, 800));
  writeFile(pictures.path / "notes.txt", "a shopping list\n");
  writeFile(pictures.path / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  writeFile(pictures.path / "dot.png", engine::encodePng(testing_support::photoLike(1, 1)));
  Game game(user.path, 1);
  ASSERT_TRUE(game.playUntil([&] { return game.bot().reports().back().drops == 1; }));
  game.frames(60);
  const std::vector<std::string> left = game.stacks();
  const struct {
    engine::GivenFile file;
    const char* told;
  } cases[] = {
      {{pictures.path / "notes.txt", "notes.txt", {}}, "'notes.txt' cannot be played: it is not a PNG or JPEG picture"},
      {{pictures.path / "cut.jpg", "cut.jpg", {}}, "'cut.jpg' cannot be played: it is cut short"},
      {{pictures.path / "dot.png", "dot.png", {}}, "'dot.png' cannot be played: it is 1 x 1 pixels"},
      {{pictures.path / "gone.png", "gone.png", {}}, "'gone.png' cannot be played: cannot read"},
      // The page refuses a file too large to read before it reaches the game.
      {{{}, "huge.jpg", "it is 90000000 bytes; pictures may be at most 32 MiB"}, "'huge.jpg' cannot be played: it is 90000000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.name);
    game.backend().giveFile(c.file);
    game.frames(3);
    EXPECT_EQ(game.notice().rfind(c.told, 0), 0u) << game.notice();
    EXPECT_FALSE(game.board().IsPlayerLevel());
    EXPECT_EQ(game.stacks(), left);
    EXPECT_FALSE(pictureFilesLeft(user.path));
  }
  // A long name is told by its end, never cut inside a character.
  const std::string longName = "Ferien am Meer mit der ganzen Familie \u2013 Tag 3 \u2013 Strand.txt";
  game.backend().giveFile({pictures.path / "notes.txt", longName, {}});
  game.frames(3);
  const std::string told = game.notice();
  ASSERT_EQ(told.rfind("'...", 0), 0u) << told;
  const std::size_t end = told.find("' cannot be played: it is not a PNG or JPEG picture");
  ASSERT_NE(end, std::string::npos) << told;
  EXPECT_LE(end, 40u);
  EXPECT_EQ(longName.substr(longName.size() - (end - 4)), told.substr(4, end - 4));
  EXPECT_NE(static_cast<unsigned char>(told[4]) & 0xC0, 0x80) << "cut inside a character";

  // The notice goes after a few seconds; play goes on to the level's win.
  game.frames(300);
  EXPECT_EQ(game.notice(), "");
  EXPECT_TRUE(game.playUntil([&] { return game.bot().levelsWon() == 1; }));
}

TEST(PlayerLevelScene, TheSettingsPhotoButtonOpensThePickerOrSaysToDropAPhoto) {
  Folder user, pictures;
  writeFile(pictures.path / "picked.jpg", engine::encodeJpeg(testing_support::photoLike(700, 700)));
  Game game(user.path, 5);
  const auto press = [&](const char* name) {
    game.backend().tap(game.control(name));
    game.frames(3);
  };
  press("GearButton");
  game.frames(30);
  press("PictureButton");
  EXPECT_EQ(game.backend().picturePickerRequests(), 1);
  EXPECT_EQ(game.notice(), PlayerPictures::DropHint);
  EXPECT_FALSE(game.board().IsPlayerLevel());

  game.backend().setPicturePicker([&]() -> std::optional<engine::GivenFile> {
    return engine::GivenFile{pictures.path / "picked.jpg", "picked.jpg", {}};
  });
  press("PictureButton");
  game.frames(3);
  EXPECT_EQ(game.backend().picturePickerRequests(), 2);
  EXPECT_TRUE(game.board().IsPlayerLevel());
  EXPECT_EQ(game.label(), "Your picture");
  EXPECT_GE(game.backend().userFilesWrites(), 1) << "the page is told to keep the picture";
}

TEST(PlayerLevelScene, APictureChangedWhileTheGameWasAwayIsForgottenAndTheLevelComesBack) {
  Folder user, pictures;
  writeFile(pictures.path / "photo.png", engine::encodePng(testing_support::photoLike(640, 480)));
  {
    Game game(user.path, 6);
    game.give(pictures.path / "photo.png");
    ASSERT_TRUE(game.board().IsPlayerLevel());
  }
  for (const auto& entry : fs::directory_iterator(user.path / "PlayerLevel"))
    writeFile(entry.path(), engine::encodeJpeg(testing_support::photoLike(640, 480), 50));
  Game again(user.path);
  EXPECT_FALSE(again.board().IsPlayerLevel());
  EXPECT_EQ(again.board()._rows, 8);  // level 6: 5 x 6 cells
  EXPECT_EQ(again.label(), "Level 6 ");
  EXPECT_FALSE(again.engine().store().getText("PlayerLevel"));
  EXPECT_FALSE(pictureFilesLeft(user.path));
}

}  // namespace
