/*
 * Loads a TrueType face and serves its metrics and glyph bitmaps. glyph() rasterises on first use,
 * packs the bitmap into a CPU-side atlas and caches the result by code point and pixel size;
 * atlasTexture() then turns the changed pixels into a new texture. Fetch the glyphs first and the
 * texture after them, and compare atlasGeneration() around the fetches: a full atlas is wiped,
 * which makes earlier uvs stale.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/app_data.h"
#include "engine/core/log.h"

namespace engine {

struct Font::Face {
  std::vector<unsigned char> bytes;  // stb_truetype reads from it for the font's whole life
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  // Factor from font units to the units of size: with 2048 units per em and size 32 it is 1/64, so
  // an ascent of 1900 becomes about 29.7.
  float scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
  // Gives 0, the missing-glyph box, for a code point the face does not cover.
  int index(char32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); }
};

std::shared_ptr<Font> Font::load(const std::filesystem::path& path) {
  const ReadResult data = AppData::readFile(path);
  if (!data.ok) {
    log::error("the font is missing: " + data.error);
    return nullptr;
  }
  return fromBytes(path.filename().string(), std::vector<unsigned char>(data.text.begin(), data.text.end()));
}

std::shared_ptr<Font> Font::fromBytes(std::string name, std::vector<unsigned char> bytes) {
  auto face = std::make_unique<Face>();
  // The bytes move in before stb_truetype sees them, because info keeps a pointer to the data.
  // Face lives on the heap, so that pointer stays valid when the unique_ptr is handed on.
  face->bytes = std::move(bytes);
  // Empty input takes the failure path without a read of its data; index 0 picks the first face of
  // a collection.
  const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    log::error("'" + name + "' is not a TrueType font");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  return std::shared_ptr<Font>(new Font(std::move(name), std::move(face)));
}

Font::Font(std::string name, std::unique_ptr<Face> face) : name_(std::move(name)), face_(std::move(face)) {
  clearAtlas();
  // clearAtlas() has just counted one generation; a new font starts at 0.
  generation_ = 0;
}

Font::~Font() = default;

float Font::ascent(float size) const { return static_cast<float>(face_->ascent) * face_->scale(size); }
float Font::descent(float size) const { return static_cast<float>(face_->descent) * face_->scale(size); }
float Font::lineHeight(float size) const {
  // The descent is negative, so subtracting it adds depth: 1900 - (-500) + 0 is 2400 units.
  return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->scale(size);
}

float Font::advance(char32_t codepoint, float size) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, face_->index(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * face_->scale(size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
  const int k = stbtt_GetGlyphKernAdvance(&face_->info, face_->index(left), face_->index(right));
  return static_cast<float>(k) * face_->scale(size);
}

bool Font::hasGlyph(char32_t codepoint) const { return face_->index(codepoint) != 0; }

Font::AtlasGlyph Font::glyph(char32_t codepoint, int pixelSize) {
  // Sizes are limited to 1 to 256 pixels. A request for 300 is cached and returned as 256, with
  // its box measured at that size.
  pixelSize = std::clamp(pixelSize, 1, kAtlasSize / 4);
  const auto key = std::make_pair(codepoint, pixelSize);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const int index = face_->index(codepoint);
  const float scale = face_->scale(static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  AtlasGlyph g;
  const int w = x1 - x0;
  const int h = y1 - y0;
  // A glyph without a bitmap, such as a space, skips the atlas but is still cached, with empty
  // left true.
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (!pack(w, h, ax, ay)) {
      log::warning("the glyph atlas of font '" + name_ + "' is full; it starts over");
      // Forgets all cached glyphs and moves the generation on, then this glyph goes first into the
      // empty atlas.
      clearAtlas();
      pack(w, h, ax, ay);
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w * h));
    stbtt_MakeGlyphBitmap(&face_->info, bitmap.data(), w, h, w, scale, scale, index);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        // Four bytes per pixel, rows from the top: pixel (2, 1) starts at (1024 + 2) * 4 = 4104,
        // and its alpha is byte 4107.
        const std::size_t dst = (static_cast<std::size_t>(ay + row) * kAtlasSize + static_cast<std::size_t>(ax + col)) * 4;
        atlasPixels_[dst + 3] = bitmap[static_cast<std::size_t>(row * w + col)];
      }
    atlasDirty_ = true;
    // stb's boxes grow downwards from the baseline; ours grow upwards.
    g.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
    // A box from y0 = -12 to y1 = 3 becomes -3 to 12, so the top of the box belongs to uvMin.y.
    g.boxMax = {static_cast<float>(x1), static_cast<float>(-y0)};
    const float s = static_cast<float>(kAtlasSize);
    g.uvMin = {static_cast<float>(ax) / s, static_cast<float>(ay) / s};
    g.uvMax = {static_cast<float>(ax + w) / s, static_cast<float>(ay + h) / s};
    g.empty = false;
  }
  // Stored only now, as clearAtlas() above may have emptied the map.
  glyphs_[key] = g;
  return g;
}

std::shared_ptr<Texture> Font::atlasTexture() {
  // Several new glyphs between two calls cost just one rebuild.
  if (atlasDirty_ || !atlasTexture_) {
    atlasTexture_ = std::make_shared<Texture>(name_ + " glyphs", kAtlasSize, kAtlasSize, atlasPixels_);
    atlasDirty_ = false;
  }
  return atlasTexture_;
}

// Fills shelves from left to right, each as high as its tallest glyph. A first glyph of 10 x 20
// lands at (1, 1), the next slot starts at x = 12, and the shelf is 22 high.
bool Font::pack(int w, int h, int& x, int& y) {
  constexpr int kPad = 1;  // keeps bilinear filtering from bleeding a neighbour in
  if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
  if (shelfX_ + w + 2 * kPad > kAtlasSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 2 * kPad > kAtlasSize) return false;
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w + 2 * kPad;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPad);
  return true;
}

void Font::clearAtlas() {
  // White everywhere, coverage in alpha: the quad's colour tints it.
  atlasPixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 255);
  for (std::size_t i = 3; i < atlasPixels_.size(); i += 4) atlasPixels_[i] = 0;
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  atlasDirty_ = true;
  ++generation_;
}

}  // namespace engine
