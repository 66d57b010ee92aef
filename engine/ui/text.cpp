/*
 * Draws a label by turning its string into runs, laying those out in the element's rectangle and
 * emitting one quad per visible glyph. The layout is cached: setters only raise dirty_, and
 * layout() redoes the work on demand. Colour is applied in populate from the label's current
 * values, so fading or tinting a label does not force a new layout.
 */
#include "engine/ui/text.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

bool sameRect(const UiRect& a, const UiRect& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

void Text::setText(std::string text) {
  // An unchanged string keeps the cached layout, which makes it cheap to set the same text every
  // frame.
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::setFontSize(float size) {
  // Sizes that are not positive, NaN included, become 1, so layout never sees a zero or negative
  // size from here.
  fontSize_ = size > 0.0f ? size : 1.0f;
  dirty_ = true;
}

void Text::setBold(bool on) {
  bold_ = on;
  dirty_ = true;
}

void Text::setAlignment(HorizontalAlign h, VerticalAlign v) {
  horizontal_ = h;
  vertical_ = v;
  dirty_ = true;
}

void Text::setWrap(bool on) {
  wrap_ = on;
  dirty_ = true;
}

void Text::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  dirty_ = true;
}

void Text::setRichText(bool on) {
  richText_ = on;
  dirty_ = true;
}

void Text::setFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  dirty_ = true;
}

void Text::setBoldFont(std::shared_ptr<Font> font) {
  boldFont_ = std::move(font);
  dirty_ = true;
}

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : engine().ui().defaultFont(); }

std::shared_ptr<Font> Text::boldFont() const {
  if (boldFont_) return boldFont_;
  // A label with a font of its own draws bold in that font rather than in a foreign face.
  return font_ ? nullptr : engine().ui().defaultBoldFont();
}

std::vector<TextRun> Text::runs() const {
  TextRun base;
  base.size = fontSize_;
  base.bold = bold_;
  // The base run carries size and weight only; tags override them per run. An empty rich text
  // gives no runs, while an empty plain text gives one empty run.
  if (richText_) return parseRichText(text_, base);
  base.text = text_;
  return {base};
}

const TextLayout& Text::layout() const {
  const RectTransform* rt = rectTransform();
  const UiRect rect = rt ? rt->localRect() : UiRect{};
  const Canvas* c = canvas();
  const float rasterScale = c ? c->scaleFactor() : 1.0f;
  TextLayoutSettings settings;
  settings.font = font();
  settings.boldFont = boldFont();
  // The atlas generations are part of the cache key because a restarted atlas leaves the cached
  // uvs pointing at old places, even when the label itself has not changed.
  const int generations = (settings.font ? settings.font->atlasGeneration() : 0) +
                          (settings.boldFont ? settings.boldFont->atlasGeneration() : 0);
  // The rectangle and raster scale are compared by value, since a parent or canvas can change them
  // without any setter of this class being called.
  if (!dirty_ && sameRect(rect, layoutRect_) && rasterScale == layoutRasterScale_ && generations == layoutGenerations_)
    return layout_;
  settings.rect = rect;
  settings.horizontal = horizontal_;
  settings.vertical = vertical_;
  settings.wrap = wrap_;
  settings.lineSpacing = lineSpacing_;
  settings.rasterScale = rasterScale;
  layout_ = layoutText(runs(), settings);
  dirty_ = false;
  layoutRect_ = rect;
  layoutRasterScale_ = rasterScale;
  // Read again after the layout, because fetching glyphs can itself restart an atlas. Storing the
  // earlier sum would make the next call lay out again for nothing.
  layoutGenerations_ = (settings.font ? settings.font->atlasGeneration() : 0) +
                       (settings.boldFont ? settings.boldFont->atlasGeneration() : 0);
  return layout_;
}

void Text::populate(UiDrawList& out, const glm::mat4& localToScreen) const {
  const Color base = drawColor();
  if (base.a <= 0.0f) return;
  const TextLayout& laidOut = layout();
  const Color t = tint();
  const auto at = [&localToScreen](float x, float y) {
    return glm::vec2(localToScreen * glm::vec4(x, y, 0.0f, 1.0f));
  };
  for (const LaidOutGlyph& g : laidOut.glyphs) {
    UiQuad quad;
    // A glyph with its own colour replaces the label's colour but still takes the tint, and its
    // alpha is multiplied by the label's: 0.5 in the tag and 0.5 on the label give 0.25.
    quad.color = g.color ? Color{g.color->r * t.r, g.color->g * t.g, g.color->b * t.b, g.color->a * base.a} : base;
    if (quad.color.a <= 0.0f) continue;
    const UiRect& r = g.rect;
    quad.corners[0] = {at(r.min.x, r.min.y), {g.uvMin.x, g.uvMax.y}};
    quad.corners[1] = {at(r.max.x, r.min.y), {g.uvMax.x, g.uvMax.y}};
    quad.corners[2] = {at(r.max.x, r.max.y), {g.uvMax.x, g.uvMin.y}};
    quad.corners[3] = {at(r.min.x, r.max.y), {g.uvMin.x, g.uvMin.y}};
    // Each glyph names its own font's atlas, as regular and bold glyphs in one label can come from
    // different textures.
    out.add(this, g.font->atlasTexture(), quad);
  }
}

}  // namespace engine
