// The interface's fonts are cut to the characters the game draws (tools/fonts/cut): every label of
// every screen, and what the labels that change can come to show, must have its glyphs in the face
// it is drawn with, or the player sees the missing-glyph box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/support/game_scene_fixture.h"

namespace {

// The code points of UTF-8 text (the labels are UTF-8; a bad sequence stands for U+FFFD).
std::u32string codePoints(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte >> 5 == 0x6 ? 2 : byte >> 4 == 0xE ? 3 : byte >> 3 == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string missingGlyphs(const engine::Font& font, const std::string& text) {
  std::string missing;
  for (char32_t c : codePoints(text))
    if (c != U'\n' && !font.hasGlyph(c)) missing += (missing.empty() ? "" : ", ") + std::to_string(static_cast<unsigned>(c));
  return missing;
}

TEST(CutFonts, EveryLabelOfEveryScreenAndWhatItCanShowHasItsGlyphs) {
  engine::CaptureSink log(true);
  testing_support::GameSceneFixture f{PICSTACK_DATA_DIR, 1, 1};
  f.t.frame();
  const std::vector<engine::Text*> labels = f.t.scene().findObjectsOfType<engine::Text>(true);
  // The top bar's two, the buttons', the hints', the win and fail screens' and the version's.
  ASSERT_GE(labels.size(), 8u);
  int withText = 0;
  for (const engine::Text* label : labels) {
    withText += !label->text().empty();
    // Both faces: a rich label draws its bold runs in the bold one.
    for (const std::shared_ptr<engine::Font>& font : {label->font(), label->boldFont()}) {
      ASSERT_TRUE(font) << label->sceneObject().name();
      // What a label that changes can show: the level and progress numbers, the version.
      for (const std::string& text : {label->text(), std::string("Level 0123456789 / "),
                                      "V " + std::string(engine::AppData::version())})
        EXPECT_EQ(missingGlyphs(*font, text), "") << "'" << text << "' of " << label->sceneObject().name() << " in "
                                                  << font->name();
    }
  }
  EXPECT_GE(withText, 5);

  // A planted character outside the cut is seen.
  EXPECT_NE(missingGlyphs(*labels.front()->font(), "caf\xC3\xA9"), "");
}

}  // namespace
