// The saved level's text: what the game writes reads back the same, and a damaged text is refused
// with the place of the damage named.

#include <gtest/gtest.h>

#include <string>

#include "game/board/SavedLevel.h"

namespace {

using tq::vorn::game::ReadSavedLevel;
using tq::vorn::game::SavedLevel;
using tq::vorn::game::SavedStack;

// The values suit the edits made further down: the slot 9, the one complete stack and the pieces
// 17 and 18 each occur once, so replacing the first match damages a known place.
SavedLevel Sample() {
  SavedLevel level;
  level.Level = 12;
  level.File = "LevelDatas/LevelData_0012.json";
  level.Digest = "fnv1a64:0123456789abcdef";
  level.Completed = 3;
  level.Dealt = 7;
  level.Board = {SavedStack{8, {4, 5, 0, 1, 2}, true}, SavedStack{9, {30}, false}};
  level.Spawn = {SavedStack{2, {17, 18}, false}};
  return level;
}

TEST(SavedLevel, TheTextReadsBackAsTheRecordItWasWrittenFrom) {
  const SavedLevel level = Sample();
  const std::string text = level.ToText();
  const auto read = ReadSavedLevel(text);
  ASSERT_TRUE(read.level.has_value()) << read.problem;
  // Writing the read record again also covers fields not checked one by one, such as File and
  // Dealt. The direct checks below catch a value that the text itself lost.
  EXPECT_EQ(read.level->ToText(), text);
  EXPECT_EQ(read.level->Level, 12);
  EXPECT_EQ(read.level->Digest, "fnv1a64:0123456789abcdef");
  // The pieces are deliberately unsorted here, so this also shows that their order survives.
  EXPECT_EQ(read.level->Board[0].Pieces, (std::vector<int>{4, 5, 0, 1, 2}));
  EXPECT_TRUE(read.level->Board[0].Complete);
  EXPECT_FALSE(read.level->Board[1].Complete);
  EXPECT_EQ(read.level->Spawn[0].Slot, 2);
}

TEST(SavedLevel, ADamagedTextIsRefusedWithWhatIsWrongAndWhere) {
  const std::string good = Sample().ToText();
  // Replaces the first match. A search text that is not found fails the test, since the unchanged
  // text would be a good one. The searches rely on JSON written without spaces.
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    std::string name;
    std::string text;
    std::string said;
  };
  // The expected words include the place, counted from 0: slot 9 is the second board stack, hence
  // Board[1], and 18.5 is the second piece of the first spawn stack, hence Spawn[0].Pieces[1]. The
  // last case exceeds 2147483647, the largest 32-bit integer.
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "it is not JSON"},
      {"empty", "", "it is not JSON"},
      {"a list", "[1, 2]", "it is array, not a record"},
      {"another version", edit("\"Version\":1", "\"Version\":2"), "its Version is 2"},
      {"no version", edit("\"Version\":1", "\"Versio\":1"), "its Version is missing"},
      {"a key missing", edit("\"Digest\"", "\"Digset\""), "Digest"},
      {"a fraction", edit("\"Completed\":3", "\"Completed\":3.5"), "Completed: the number 3.5 is not a whole number"},
      {"a piece as a fraction", edit("[17,18]", "[17,18.5]"), "Spawn[0].Pieces[1]: the number 18.5 is not a whole number"},
      {"a slot as text", edit("\"Slot\":9", "\"Slot\":\"nine\""), "Board[1]: [json.exception.type_error.302] type must be number"},
      {"a flag as a number", edit("\"Complete\":true", "\"Complete\":1"), "Board[0]: [json.exception.type_error.302] type must be boolean"},
      {"a piece beyond 32 bits", edit("[17,18]", "[17,99999999999]"), "outside the 32-bit integer range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ReadSavedLevel(c.text);
    EXPECT_FALSE(read.level.has_value());
    EXPECT_NE(read.problem.find(c.said), std::string::npos) << read.problem;
  }
}


// Texts no game writes, which an attack or a broken disk can leave: reading them must stay bounded
// (no recursion as deep as the text nests, no message as long as the text), so that the game starts.
TEST(SavedLevel, ATextNestedDeepOrVeryLongIsRefusedWithAShortMessageQuotingItsStart) {
  const std::string good = Sample().ToText();
  const auto nested = [](std::size_t depth, const std::string& at) {
    return "{\"Version\":" + (at == "Version" ? std::string(depth, '[') + std::string(depth, ']') : "1") +
           ",\"Board\":" + (at == "Board" ? std::string(depth, '[') + std::string(depth, ']') : "[]") + "}";
  };
  struct Case {
    std::string name;
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"a Version nested 70,000 deep", nested(70000, "Version"), "it nests deeper than 8 levels"},
      {"a Board nested 70,000 deep", nested(70000, "Board"), "it nests deeper than 8 levels"},
      {"nested 10,000 deep and cut", std::string(10000, '['), "it nests deeper than 8 levels"},
      {"an unclosed string of a megabyte", "{\"File\": \"" + std::string(1000000, 'x'), "it is not JSON"},
      {"over a megabyte", good + std::string(1 << 20, ' '), "bytes, more than the 1048576 a saved level may have"},
      {"a Version that is a list", "{\"Version\": [1, [2, [3]]]}", "its Version is a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ReadSavedLevel(c.text);
    EXPECT_FALSE(read.level.has_value());
    EXPECT_NE(read.problem.find(c.said), std::string::npos) << read.problem.substr(0, 300);
    EXPECT_LT(read.problem.size(), 400u) << read.problem.substr(0, 300);
    EXPECT_NE(read.problem.find("; it begins '"), std::string::npos) << read.problem.substr(0, 300);
  }
  // The quote is escaped: a line break or a control byte in the text does not reach the log as such.
  const auto read = ReadSavedLevel("\n\x01\x7f\xc3\xbc not json");
  EXPECT_NE(read.problem.find("it begins '\\n\\x01\\x7f\\xc3\\xbc not json'"), std::string::npos) << read.problem;
  // A text at the size and nesting the game writes for a large board still reads.
  SavedLevel large = Sample();
  for (int i = 0; i < 900; ++i) large.Board.push_back(SavedStack{i, {i, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6, i + 7, i + 8}, true});
  EXPECT_TRUE(ReadSavedLevel(large.ToText()).level.has_value());
}

}  // namespace
