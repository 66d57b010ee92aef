#pragma once
// Text layout: runs of styled UTF-8 text laid out in a rectangle (word wrap, alignment, line spacing)
// as glyph rectangles with atlas uvs. Pure apart from the fonts' atlases, so tests read it directly.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A piece of text in one style.
struct TextRun {
  std::string text;  // UTF-8
  float size = 40.0f;
  bool bold = false;
  std::optional<Color> color;  // replaces the label's colour (its alpha multiplies the label's)
};

struct TextLayoutSettings {
  std::shared_ptr<Font> font;
  std::shared_ptr<Font> boldFont;  // null: bold runs use `font`
  UiRect rect;                     // where the text goes, in local units
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;           // break lines at spaces (or inside a word longer than a line)
  float lineSpacing = 1.0f;   // multiplies each line's height
  float rasterScale = 1.0f;   // screen pixels per local unit: glyphs are rasterised at size × this
};

struct LaidOutGlyph {
  char32_t codepoint = 0;
  UiRect rect;                     // local units
  glm::vec2 uvMin{0.0f};           // top-left in the atlas
  glm::vec2 uvMax{0.0f};
  std::shared_ptr<Font> font;      // whose atlas holds it
  std::optional<Color> color;
  int line = 0;
};

struct TextLine {
  float width = 0.0f;     // from the first glyph's pen position to the last visible glyph's advance
  float left = 0.0f;      // x of the line's pen start after alignment
  float baseline = 0.0f;  // y of the baseline
  float height = 0.0f;
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  // visible glyphs only (no spaces or line breaks)
  std::vector<TextLine> lines;
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // all lines
};

// Lays the runs out. Without a font the layout is empty.
TextLayout layoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

// Decodes UTF-8; each invalid byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
