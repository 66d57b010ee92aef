// A level made from a player's picture follows the shipped levels' rules on every board it may get:
// every cell gets its nine pieces, the spawn row is refilled, some cells need a merge; and the board
// it gets by default suits the picture's shape.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/core/digest.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"
#include "game/model/LevelLayout.h"
#include "game/model/PlayerLevel.h"
#include "tests/support/test_pictures.h"

namespace {

using namespace tq::vorn::game;

// Follows a player's picture from the choice of a board, through the dealing of its stacks, to the
// stored level and the reading back of its picture file. Generated layouts are judged by the same
// validator as other level data, and then by stricter rules on segment types and merges. Board
// sizes come in two orders: PlayerBoardSize takes rows first, while LayLevel, LevelBoardSize and
// DropsForBoard take columns first. The player's board counts only the cells to fill; the level's
// board adds a border of one cell on every side.
TEST(LevelLayout, EveryBoardAPictureMayGetIsDealtWinnableAndNotTrivial) {
  for (int rows = PlayerLevel::MinSide; rows <= PlayerLevel::MaxSide; ++rows)
    for (int columns = PlayerLevel::MinSide; columns <= PlayerLevel::MaxSide; ++columns) {
      // A returned value is the reason why a board is refused, so this skips the sizes that a
      // player can't get.
      if (PlayerBoardProblem({rows, columns})) continue;
      for (const std::uint64_t seed : {1ull, 0x9E3779B97F4A7C15ull}) {
        SCOPED_TRACE(testing::Message() << rows << "x" << columns << " seed " << seed);
        const LevelLayout layout = LayLevel({columns, rows, DropsForBoard(columns, rows), seed, false, {}});
        const WrapperLevelData level{0, layout.FullSlots, layout.LevelData};
        // Two more each way for the border: 4 columns x 3 rows to fill make a board of 6 x 5.
        const LevelBoardSize board{columns + 2, rows + 2};
        EXPECT_EQ(LevelDataValidation::Validate(level, "level", board), std::nullopt);
        // Neither a problem nor a warning means that each cell gets exactly nine pieces, with none
        // left over.
        const LevelDataValidation::CellLoads loads = LevelDataValidation::CheckCellLoads(level, "level", board);
        EXPECT_EQ(loads.problem, std::nullopt);
        EXPECT_EQ(loads.warning, std::nullopt);
        // Each cell's nine pieces show the nine segment types once.
        std::map<int, std::multiset<int>> types;
        // Counts only the stacks of LevelData, since those in FullSlots stand on their cells from
        // the start.
        std::map<int, int> stacksToPlace;
        for (const auto* lists : {&layout.FullSlots, &layout.LevelData})
          for (const std::vector<int>& stack : *lists)
            types[stack.back()].insert(stack.begin(), stack.end() - 1);
        for (const std::vector<int>& stack : layout.LevelData) ++stacksToPlace[stack.back()];
        // Validate has already kept the targets inside the interior, so as many different targets
        // as cells means that no cell was left out. The keys are the targets as written: -4 and 4
        // would count as two cells.
        ASSERT_EQ(types.size(), static_cast<std::size_t>(rows * columns));
        for (const auto& [cell, segments] : types) EXPECT_EQ(segments, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << cell;
        // More stacks than the spawn row holds, and at least one cell filled by a merge.
        EXPECT_GT(static_cast<int>(layout.LevelData.size()), columns);
        // A cell that waits for two or more dealt stacks can only be filled by merging them.
        EXPECT_TRUE(std::any_of(stacksToPlace.begin(), stacksToPlace.end(), [](const auto& c) { return c.second > 1; }));
      }
    }
}

TEST(LevelLayout, StacksGrowWithTheBoardAsTheShippedLevelsDo) {
  // The shipped levels deal 8 on 3 x 4 cells, 14 on 5 x 5 and 30 on 7 x 9.
  EXPECT_EQ(DropsForBoard(3, 4), 8);
  EXPECT_EQ(DropsForBoard(5, 5), 14);
  // 7 x 9 and 9 x 7 have the same 63 cells, so turning the board must not change the number of
  // stacks.
  EXPECT_EQ(DropsForBoard(7, 9), 30);
  EXPECT_EQ(DropsForBoard(9, 7), 30);
}

// The shorter side runs from 3 to 7 and the longer from 4 to 9. So 3 x 3 fails on its longer side,
// 9 x 8 on its shorter one, and 10 x 3 on its longer one, though each has a side that would do
// elsewhere.
TEST(PlayerLevel, BoardsFrom3x4To7x9EitherWayUpArePlayable) {
  const struct {
    PlayerBoardSize board;
    bool playable;
  } cases[] = {{{4, 3}, true},  {{3, 4}, true},  {{9, 7}, true},  {{7, 9}, true},  {{3, 3}, false},
               {{2, 6}, false}, {{9, 8}, false}, {{10, 3}, false}, {{0, 0}, false}, {{-4, -5}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(!PlayerBoardProblem(c.board), c.playable) << c.board.Rows << "x" << c.board.Columns;
}

// The arguments are width, then height. A square picture needs equal sides and at least 24 cells,
// so 5 x 5 is the smallest board that satisfies this test.
TEST(PlayerLevel, TheDefaultBoardTakesThePicturesShape) {
  const PlayerBoardSize portrait = DefaultPlayerBoard(3024, 4032);
  const PlayerBoardSize landscape = DefaultPlayerBoard(4032, 3024);
  const PlayerBoardSize square = DefaultPlayerBoard(1000, 1000);
  const PlayerBoardSize panorama = DefaultPlayerBoard(4000, 1200);
  EXPECT_GT(portrait.Rows, portrait.Columns);
  EXPECT_GT(landscape.Columns, landscape.Rows);
  EXPECT_EQ(square.Rows, square.Columns);
  // The picture is 3.33 times as wide as high, but the flattest playable board is 9 x 3, so the
  // test asks for a ratio of 2 rather than the picture's own.
  EXPECT_GE(panorama.Columns, 2 * panorama.Rows);
  for (const PlayerBoardSize& b : {portrait, landscape, square, panorama}) {
    EXPECT_EQ(PlayerBoardProblem(b), std::nullopt);
    EXPECT_GE(b.Rows * b.Columns, 24);
  }
}

// No seed is passed in, so the layout has to be repeatable from the picture, its name and the
// board alone.
TEST(PlayerLevel, APictureMakesTheSameLevelEveryTimeOnABoardOf128PixelsACell) {
  const engine::DecodedPicture photo{testing_support::photoLike(800, 600), 1};
  const PlayerLevelMaking first = MakePlayerLevel(photo, "photo.png", PlayerBoardSize{4, 6});
  const PlayerLevelMaking again = MakePlayerLevel(photo, "photo.png", PlayerBoardSize{4, 6});
  ASSERT_TRUE(first.made) << first.problem;
  ASSERT_TRUE(again.made);
  // The board has 4 rows and 6 columns. With the border that is 8 x 6 cells, so the picture
  // becomes 1024 x 768 pixels.
  EXPECT_EQ(first.made->picture.width, 8 * 128);
  EXPECT_EQ(first.made->picture.height, 6 * 128);
  EXPECT_EQ(first.made->level.LevelData, again.made->level.LevelData);
  EXPECT_EQ(first.made->level.FullSlots, again.made->level.FullSlots);
  EXPECT_EQ(first.made->level.LevelData.size(), static_cast<std::size_t>(DropsForBoard(6, 4)));

  // A refusal leaves the level empty and names the board's size in the problem.
  const PlayerLevelMaking refused = MakePlayerLevel(photo, "photo.png", PlayerBoardSize{2, 2});
  EXPECT_FALSE(refused.made);
  EXPECT_NE(refused.problem.find("2 x 2"), std::string::npos) << refused.problem;
}

TEST(PlayerLevel, AStoredLevelWhosePictureLeavesTheUserFolderIsNotRead) {
  PlayerLevel level;
  level.Name = "photo.jpg";
  level.Picture = "PlayerLevel/Picture-1.jpg";
  level.Filler = {0.5f, 0.5f, 0.5f};
  // The unchanged level must be readable first, so that the refusals below can only come from the
  // picture's path.
  EXPECT_TRUE(ReadPlayerLevel(level.ToText()).level);
  // Covers a step up at the start, a step up hidden behind the right folder name, an absolute path
  // and an empty path.
  for (const char* picture : {"../store.sqlite", "PlayerLevel/../../secret", "/etc/passwd", ""}) {
    level.Picture = picture;
    const PlayerLevelRead read = ReadPlayerLevel(level.ToText());
    EXPECT_FALSE(read.level) << picture;
    EXPECT_NE(read.problem.find("no file of the user folder"), std::string::npos) << read.problem;
  }
  EXPECT_FALSE(ReadPlayerLevel(R"({"Version": 2})").level);
  EXPECT_FALSE(ReadPlayerLevel("not json").level);
}

// The kept picture is read like every picture from outside: a regular file within the pictures'
// limit, and the very one the level was made with.
TEST(PlayerLevel, TheKeptPictureIsReadOnlyWhenItIsTheRegularFileWithinTheLimitThatTheLevelNames) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time apart; the removal below clears what an
  // earlier process with the same id may have left.
  const fs::path user = fs::temp_directory_path() / ("picstack-kept-picture-" + std::to_string(::getpid()));
  fs::remove_all(user);
  fs::create_directories(user / GameModel::PlayerLevelFolder);
  const fs::path file = user / "PlayerLevel" / "Picture-1.jpg";
  const std::string bytes = engine::encodeJpeg(testing_support::photoLike(896, 768));
  auto store = engine::KeyValueStore::openInMemory();
  GameModel model(*store, fs::temp_directory_path(), user);
  PlayerLevel level;
  level.Name = "photo.jpg";
  level.Picture = "PlayerLevel/Picture-1.jpg";
  // The digest is taken from the encoded file's bytes, not from its pixels, so any changed byte
  // makes it another picture.
  level.PictureDigest = engine::digestOf(bytes);
  level.Filler = {0.5f, 0.5f, 0.5f};
  model.PlayerLevelText(level.ToText());
  const std::uintmax_t limit = engine::PictureLimits{}.maxBytes;
  const std::string cannotRead = "its picture cannot be read: cannot read '" + file.string() + "': ";
  const struct {
    const char* what;
    // Creates the file for one row. The ASSERT in the FIFO row returns from its lambda only, so
    // the checks in the loop still run after it fails.
    std::function<void()> make;
    std::string problem;  // empty: read
  } cases[] = {
      {"the picture it was made with", [&] { testing_support::writeFile(file, bytes); }, ""},
      {"missing", [] {}, cannotRead + "No such file or directory"},
      {"a folder", [&] { fs::create_directory(file); }, cannotRead + "it is a folder, not a regular file"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, cannotRead + "it is a FIFO, not a regular file"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
       cannotRead + "it is a character device, not a regular file"},
      {"a byte over the limit", [&] { testing_support::writeFile(file, ""); fs::resize_file(file, limit + 1); },
       cannotRead + "it holds 33554433 bytes, more than the 33554432 a file of this kind may have"},
      {"at the limit, but another picture", [&] { testing_support::writeFile(file, ""); fs::resize_file(file, limit); },
       "its picture '" + file.string() + "' is not the one it was made with"},
      {"changed by a byte", [&] { testing_support::writeFile(file, bytes.substr(0, bytes.size() - 1) + "x"); },
       "its picture '" + file.string() + "' is not the one it was made with"},
  };
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so both must
  // be refused by their kind before any read. The limit itself is allowed: a file of exactly
  // 33554432 bytes gets as far as the digest, and one byte more is refused for its size. The last
  // row keeps the length and changes only the final byte, which a comparison of sizes would miss.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the row before left, be it a file, folder, FIFO or link. For a link it
    // removes the link and not /dev/zero.
    fs::remove_all(file);
    c.make();
    const PlayerLevelDataRead read = model.ReadPlayerLevel();
    EXPECT_EQ(read.read.problem, c.problem);
    EXPECT_EQ(read.level.has_value(), c.problem.empty());
    // The player sees the picture's own name, not the path of the kept copy, whether or not the
    // read succeeds.
    EXPECT_EQ(read.read.file, "your picture 'photo.jpg'");
  }
  fs::remove_all(user);
}

}  // namespace
