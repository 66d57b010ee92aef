// The name a player's picture is told by in the game's messages: whole up to its limit, and past it
// its last characters, never cut inside a character.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/backend.h"
#include "game/board/PlayerLevelImport.h"

namespace {

using tq::vorn::game::PictureName;

TEST(PictureName, IsTheWholeNameUpToThirtyFiveBytesAndPastThemItsLastThirtyTwo) {
  const std::string thirtyTwo = "abcdefghijklmnopqrstuvwxyz012345";
  ASSERT_EQ(thirtyTwo.size(), 32u);
  const std::string e = "\xC3\xA9";  // é, two bytes
  const struct {
    const char* what;
    std::string name;
    std::string told;
  } cases[] = {
      {"short", "IMG_1.jpg", "IMG_1.jpg"},
      {"35 bytes: no shorter for cutting", "xyz" + thirtyTwo, "xyz" + thirtyTwo},
      {"36 bytes", "wxyz" + thirtyTwo, "..." + thirtyTwo},
      {"a character across the cut", "abc" + e + thirtyTwo.substr(1), "..." + thirtyTwo.substr(1)},
      {"a character just after the cut", "abcd" + e + thirtyTwo.substr(2), "..." + e + thirtyTwo.substr(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PictureName(engine::GivenFile{{}, c.name, {}}), c.told);
  }
  // Without a name of its own, a picture is told by its file's.
  EXPECT_EQ(PictureName(engine::GivenFile{"/tmp/drop/holiday.png", "", {}}), "holiday.png");
  EXPECT_EQ(PictureName(engine::GivenFile{"/tmp/drop/holiday.png", "Beach.png", {}}), "Beach.png");
}

}  // namespace
