/*
 * Lays out short strings with a real font and checks the lines and glyphs that come back. The
 * tests mostly go through layout(), which wraps one run of size 40 and a rectangle into settings
 * for the shared font and calls layoutText(). Expected widths and baselines are worked out from
 * the font's own metrics, so they hold no measured numbers. Y points up, so later lines have lower
 * baselines. The last tests go past the layout to UTF-8 decoding and the pixels of the glyph
 * atlas.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

using engine::Font;
using engine::HorizontalAlign;
using engine::TextLayout;
using engine::TextLayoutSettings;
using engine::TextRun;
using engine::UiRect;
using engine::VerticalAlign;

// Loaded on the first call and shared by the tests after that. Loading can fail and give null, so
// the first test asserts it before using the font.
std::shared_ptr<Font> regular() {
  static const std::shared_ptr<Font> font = Font::load(std::filesystem::path(PICSTACK_DATA_DIR) / "fonts/DejaVuSans.ttf");
  return font;
}

TextLayout layout(const std::string& text, UiRect rect, HorizontalAlign h = HorizontalAlign::Left,
                  VerticalAlign v = VerticalAlign::Top, bool wrap = true) {
  TextLayoutSettings s;
  s.font = regular();
  s.rect = rect;
  s.horizontal = h;
  s.vertical = v;
  s.wrap = wrap;
  TextRun run;
  run.text = text;
  run.size = 40;
  return engine::layoutText({run}, s);
}

// Centred on the origin and wide enough that the short strings tested with it do not wrap.
const UiRect kWide{{-500, -100}, {500, 100}};

TEST(TextLayout, ALineIsAsWideAsItsAdvancesWithoutTrailingBlanks) {
  ASSERT_TRUE(regular());
  const Font& f = *regular();
  const TextLayout l = layout("Level 12 ", kWide);
  ASSERT_EQ(l.lines.size(), 1u);
  float expected = 0;
  const std::u32string s = U"Level 12";
  // Kerning belongs to a pair, so it is added from the second character on. Leaving out the
  // trailing blank here is what shows that the line's width leaves it out too.
  for (std::size_t i = 0; i < s.size(); ++i) expected += f.advance(s[i], 40) + (i ? f.kerning(s[i - 1], s[i], 40) : 0);
  EXPECT_NEAR(l.lines[0].width, expected, 1e-3f);
  EXPECT_GT(expected, 100.0f);
  EXPECT_EQ(l.glyphs.size(), 7u) << "the blanks draw nothing";
  EXPECT_LT(layout("iiii", kWide).width, layout("WWWW", kWide).width);
}

TEST(TextLayout, AlignsLinesInTheRectangle) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
  };
  for (const Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top}, Case{HorizontalAlign::Center, VerticalAlign::Middle},
                       Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
    const TextLayout l = layout("Level 7\nV 1.4.2", kWide, c.h, c.v);
    ASSERT_EQ(l.lines.size(), 2u);
    for (const engine::TextLine& line : l.lines) {
      const float left = c.h == HorizontalAlign::Left ? -500 : c.h == HorizontalAlign::Center ? -line.width / 2 : 500 - line.width;
      EXPECT_NEAR(line.left, left, 1e-3f);
    }
    // The top of the text block: the upper edge at 100, half the block's height above the middle,
    // or the whole height above the lower edge at -100. The first baseline lies one ascent below
    // it.
    const float top = c.v == VerticalAlign::Top ? 100 : c.v == VerticalAlign::Middle ? l.height / 2 : -100 + l.height;
    EXPECT_NEAR(l.lines[0].baseline, top - regular()->ascent(40), 1e-3f);
    EXPECT_NEAR(l.lines[1].baseline, l.lines[0].baseline - regular()->lineHeight(40), 1e-3f);
    // Every glyph sits on its line, inside the line's extent.
    for (const engine::LaidOutGlyph& g : l.glyphs) {
      const engine::TextLine& line = l.lines[static_cast<std::size_t>(g.line)];
      // A few pixels of slack on both sides, since a glyph's drawn box may reach past its advance.
      EXPECT_GE(g.rect.min.x, line.left - 4);
      EXPECT_LE(g.rect.max.x, line.left + line.width + 4);
      EXPECT_LT(g.rect.min.y, line.baseline + 1);
    }
  }
}

TEST(TextLayout, WrapsAtBlanksAndInsideWordsLongerThanALine) {
  const UiRect narrow{{0, -200}, {200, 0}};
  const TextLayout words = layout("aaa bbb ccc", narrow);
  ASSERT_EQ(words.lines.size(), 2u);  // "aaa bbb" is about 170 wide at 40
  EXPECT_LE(words.lines[0].width, 200.0f);
  EXPECT_NEAR(words.lines[1].left, 0.0f, 1e-3f);
  EXPECT_EQ(words.glyphs.back().line, 1);
  // Blanks produce no glyph, so three a's and three b's take indices 0 to 5 and the first c is
  // number 6.
  EXPECT_EQ(words.glyphs[6].codepoint, U'c');
  EXPECT_EQ(words.glyphs[6].line, 1);

  const TextLayout word = layout("abcdefghijklmnop", narrow);
  EXPECT_GE(word.lines.size(), 2u);
  for (const engine::TextLine& line : word.lines) EXPECT_LE(line.width, 200.0f);
  // A word without blanks is broken between letters, and all 16 of them must survive the break.
  EXPECT_EQ(word.glyphs.size(), 16u);

  EXPECT_EQ(layout("aaa bbb ccc", narrow, HorizontalAlign::Left, VerticalAlign::Top, false).lines.size(), 1u);
}

TEST(TextLayout, DrawsNonAsciiTextFromUtf8) {
  // The game's own faces are cut to ASCII; the whole face they come from has these.
  const std::shared_ptr<Font> whole = Font::load(PICSTACK_WHOLE_FONT);
  ASSERT_TRUE(whole);
  ASSERT_TRUE(whole->hasGlyph(U'İ'));
  EXPECT_FALSE(regular()->hasGlyph(U'İ'));
  TextLayoutSettings settings;
  settings.font = whole;
  settings.rect = kWide;
  TextRun run;
  run.size = 40;
  run.text = "Düğme İ";
  const TextLayout l = engine::layoutText({run}, settings);
  // Seven characters with one blank give six glyphs, so index 5 is the letter after the blank.
  // Counting bytes instead of characters would give more.
  ASSERT_EQ(l.glyphs.size(), 6u);
  EXPECT_EQ(l.glyphs[1].codepoint, U'ü');
  EXPECT_EQ(l.glyphs[2].codepoint, U'ğ');
  EXPECT_EQ(l.glyphs[5].codepoint, U'İ');
  // The dotted capital I reaches above a plain I.
  run.text = "I";
  const TextLayout plain = engine::layoutText({run}, settings);
  EXPECT_GT(l.glyphs[5].rect.max.y, plain.glyphs[0].rect.max.y);
  EXPECT_GT(l.glyphs[5].uvMax.x, l.glyphs[5].uvMin.x);

  // The literal is split because \xFFb would be read as a single hex escape. The stray FF becomes
  // one replacement character, and so does the C3, which starts a two-byte sequence that the end
  // of the string cuts off.
  EXPECT_EQ(engine::decodeUtf8("a\xFF" "b\xC3"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
  // C0 can't start a valid sequence, so it and the AF after it are replaced one by one. Decoding
  // then picks up again at the three bytes of the euro sign.
  EXPECT_EQ(engine::decodeUtf8("\xC0\xAF\xE2\x82\xAC"), (std::u32string{0xFFFD, 0xFFFD, U'€'}));
}

TEST(TextLayout, RasterisesGlyphsIntoTheAtlas) {
  const TextLayout l = layout("A", kWide);
  ASSERT_EQ(l.glyphs.size(), 1u);
  const engine::LaidOutGlyph& g = l.glyphs[0];
  const std::shared_ptr<engine::Texture> atlas = g.font->atlasTexture();
  ASSERT_EQ(atlas->width(), Font::kAtlasSize);
  // Somewhere inside the glyph's uv box the coverage is full.
  int maxAlpha = 0;
  // Texture coordinates run from 0 to 1 over the atlas, so multiplying by its size gives pixels. A
  // pixel takes four bytes and the coverage is in the last, hence the × 4 + 3 below.
  const auto x0 = static_cast<int>(g.uvMin.x * Font::kAtlasSize), x1 = static_cast<int>(g.uvMax.x * Font::kAtlasSize);
  const auto y0 = static_cast<int>(g.uvMin.y * Font::kAtlasSize), y1 = static_cast<int>(g.uvMax.y * Font::kAtlasSize);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      maxAlpha = std::max<int>(maxAlpha, atlas->pixels()[static_cast<std::size_t>((y * Font::kAtlasSize + x) * 4 + 3)]);
  EXPECT_EQ(maxAlpha, 255);
  engine::CaptureSink log;
  // Bytes that are no font give a null pointer and a logged error, not an exception.
  EXPECT_FALSE(Font::fromBytes("junk", {1, 2, 3}));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "not a TrueType font"));
}

}  // namespace
