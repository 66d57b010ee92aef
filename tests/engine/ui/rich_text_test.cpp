/*
 * Feeds tagged strings to the rich text parser and compares the runs it returns. Each run carries
 * its text and the style in force there, starting from a base style of size 40. What the parser
 * does not accept as a tag must come back as plain text.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::TextRun;

struct Expected {
  std::string text;
  float size;
  bool bold;
  // Empty when no colour tag is open.
  std::optional<Color> color;
};

void expectRuns(const char* source, const std::vector<Expected>& expected) {
  TextRun base;
  base.size = 40;
  const std::vector<TextRun> runs = engine::parseRichText(source, base);
  // Stops the helper before the loop could index past the shorter list.
  ASSERT_EQ(runs.size(), expected.size()) << source;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, expected[i].text) << source << " run " << i;
    EXPECT_FLOAT_EQ(runs[i].size, expected[i].size) << source << " run " << i;
    EXPECT_EQ(runs[i].bold, expected[i].bold) << source << " run " << i;
    EXPECT_EQ(runs[i].color, expected[i].color) << source << " run " << i;
  }
}

constexpr Color kRed{1, 0, 0, 1};

TEST(RichText, SplitsTextIntoStyledRuns) {
  expectRuns("V 1.4.2", {{"V 1.4.2", 40, false, {}}});
  expectRuns("<b>V</b> 1.4.2", {{"V", 40, true, {}}, {" 1.4.2", 40, false, {}}});
  expectRuns("<color=#ff0000>a</color>b", {{"a", 40, false, kRed}, {"b", 40, false, {}}});
  // Eight digits: the last two are the alpha, 0x80 = 128. The tag is left open on purpose.
  expectRuns("<color=#00ff0080>a", {{"a", 40, false, Color{0, 1, 0, 128.0f / 255.0f}}});
  expectRuns("<color=red>a</color>", {{"a", 40, false, kRed}});
  expectRuns("<size=20>a</size><size=50%>b</size>", {{"ab", 20, false, {}}});  // equal styles join
  expectRuns("a<br>b", {{"a\nb", 40, false, {}}});
}

TEST(RichText, NestsAndClosesTheInnermostTagOfAKind) {
  // </b> closes the bold from outside the colour and size tags, and both stay in force for the d.
  expectRuns("<b>a<color=#ff0000>b<size=80>c</b>d</size>e</color>f",
             {{"a", 40, true, {}}, {"b", 40, true, kRed}, {"c", 80, true, kRed}, {"d", 80, false, kRed},
              {"e", 40, false, kRed}, {"f", 40, false, {}}});
  // A percentage is taken of the enclosing size, not of the base: half of 80 is 40.
  expectRuns("<size=80><size=50%>a</size>b</size>", {{"a", 40, false, {}}, {"b", 80, false, {}}});
}

TEST(RichText, KeepsWhatIsNoTagAsWritten) {
  expectRuns("1 < 2 > 0", {{"1 < 2 > 0", 40, false, {}}});
  expectRuns("<i>x</i>", {{"<i>x</i>", 40, false, {}}});
  // Four digits are no accepted colour length, so the tag stays as text.
  expectRuns("<color=#ff00>x", {{"<color=#ff00>x", 40, false, {}}});
  expectRuns("<size=-3>x<size=big>", {{"<size=-3>x<size=big>", 40, false, {}}});
  expectRuns("<b", {{"<b", 40, false, {}}});
  // The first < starts no tag and is kept; the second one does.
  expectRuns("<<b>x", {{"<", 40, false, {}}, {"x", 40, true, {}}});
  // A closing tag with nothing open is dropped; an open tag lasts to the end.
  expectRuns("a</b></color>b<b>c", {{"ab", 40, false, {}}, {"c", 40, true, {}}});
  // No text gives no run at all, not an empty one.
  expectRuns("", {});
}

}  // namespace
