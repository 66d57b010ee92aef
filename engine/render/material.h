#pragma once
// Material: a shader kind plus named texture, vector and colour properties ("_BaseMap",
// "_ImageRatio", "_TextureOffset", "_BaseColor"). Renderers hand out their own instance to change, so a
// change never leaks to other renderers sharing the original.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

// The shaders a material can name. "lit" maps "_BaseMap" by "_ImageRatio" and "_TextureOffset" (see
// render_frame.h); "ghost" maps it the same way but faded, as the hint an empty board cell shows of its
// part of the picture; the others draw sprites, particles, the neon plane and the spawn slots' recess.
namespace shaders {
constexpr const char* kLit = "lit";
constexpr const char* kGhost = "ghost";
constexpr const char* kUnlit = "unlit";
constexpr const char* kSlot = "slot";
constexpr const char* kNeon = "neon";
constexpr const char* kParticle = "particle";
constexpr const char* kSprite = "sprite";
}  // namespace shaders

class Material {
 public:
  explicit Material(std::string shader = "lit") : shader_(std::move(shader)) {}

  // The name of the main colour property.
  static constexpr const char* kMainColor = "_BaseColor";
  static constexpr const char* kMainTexture = "_BaseMap";
  // The picture's size in pixels: 128 pixels of it cover one cell.
  static constexpr const char* kImageRatio = "_ImageRatio";
  // Where a piece's cell starts in the picture (0..1 across, 0..1 up).
  static constexpr const char* kTextureOffset = "_TextureOffset";

  const std::string& shader() const { return shader_; }
  void setShader(std::string shader) { shader_ = std::move(shader); }

  void setTexture(std::string_view name, std::shared_ptr<Texture> texture) { textures_[std::string(name)] = std::move(texture); }
  std::shared_ptr<Texture> texture(std::string_view name) const;
  void setVector(std::string_view name, const glm::vec4& value) { vectors_[std::string(name)] = value; }
  // The vector, or (0, 0, 0, 0) when it was never set.
  glm::vec4 vector(std::string_view name) const;
  bool hasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
  void setColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }
  // The colour, or white when it was never set.
  Color color(std::string_view name) const;

  Color mainColor() const { return color(kMainColor); }
  void setMainColor(const Color& c) { setColor(kMainColor, c); }
  std::shared_ptr<Texture> mainTexture() const { return texture(kMainTexture); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTexture, std::move(t)); }

  // Properties by name; looked up without making a string, as every frame reads them for every renderer.
  template <class T>
  using Properties = std::map<std::string, T, std::less<>>;
  const Properties<std::shared_ptr<Texture>>& textures() const { return textures_; }
  const Properties<glm::vec4>& vectors() const { return vectors_; }

 private:
  std::string shader_;
  Properties<std::shared_ptr<Texture>> textures_;
  Properties<glm::vec4> vectors_;
  Properties<Color> colors_;
};

inline std::shared_ptr<Texture> Material::texture(std::string_view name) const {
  const auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

inline glm::vec4 Material::vector(std::string_view name) const {
  const auto it = vectors_.find(name);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

inline Color Material::color(std::string_view name) const {
  const auto it = colors_.find(name);
  return it == colors_.end() ? Color::white() : it->second;
}

}  // namespace engine
