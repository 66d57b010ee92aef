#pragma once
// Font: one TrueType face (through stb_truetype) with its glyph atlas. Sizes are em sizes; metrics
// come back in the same units as the size. Glyphs are rasterised into the atlas at a pixel size on
// first use; the atlas is white with the coverage in alpha.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

class Font {
 public:
  // Null (with an error naming the file) when the file cannot be read or is no TrueType font.
  static std::shared_ptr<Font> load(const std::filesystem::path& path);
  static std::shared_ptr<Font> fromBytes(std::string name, std::vector<unsigned char> bytes);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }

  // Height above the baseline, depth below it (negative) and the distance between baselines.
  float ascent(float size) const;
  float descent(float size) const;
  float lineHeight(float size) const;
  float advance(char32_t codepoint, float size) const;
  float kerning(char32_t left, char32_t right, float size) const;
  // Whether the face has its own glyph for the code point (else the missing-glyph box is drawn).
  bool hasGlyph(char32_t codepoint) const;

  // A glyph in the atlas: its bitmap box relative to the pen on the baseline (pixels at the raster
  // size, y up) and its uvs. Empty glyphs (a space) have a zero box.
  struct AtlasGlyph {
    glm::vec2 boxMin{0.0f};
    glm::vec2 boxMax{0.0f};
    glm::vec2 uvMin{0.0f};  // top-left of the bitmap in the atlas (v grows downwards)
    glm::vec2 uvMax{0.0f};
    bool empty = true;
  };
  AtlasGlyph glyph(char32_t codepoint, int pixelSize);

  // The atlas as a texture; a new Texture object after glyphs were added, so a renderer that caches
  // by texture uploads it again.
  std::shared_ptr<Texture> atlasTexture();
  static constexpr int kAtlasSize = 1024;
  // Raised when a full atlas was cleared: glyphs fetched before hold stale uvs and must be fetched again.
  int atlasGeneration() const { return generation_; }

 private:
  struct Face;
  Font(std::string name, std::unique_ptr<Face> face);
  bool pack(int w, int h, int& x, int& y);
  void clearAtlas();

  std::string name_;
  std::unique_ptr<Face> face_;
  std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs_;
  std::vector<std::uint8_t> atlasPixels_;
  std::shared_ptr<Texture> atlasTexture_;
  bool atlasDirty_ = true;
  int generation_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine
