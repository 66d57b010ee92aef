#pragma once
// Material: a shader plus named texture, vector and colour properties ("_BaseMap", "_ImageRatio",
// "_TextureOffset", "_BaseColor"). Renderers hand out their own instance to change, so a change never
// leaks to other renderers sharing the original.
//
// Every frame reads the shader and the four properties above for every renderer, and a level copies
// a material for each of its thousand renderers: so the shader's kind is resolved when it is named,
// and those four live in fields of their own. Any other name is kept in a short list.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/shader_kind.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string shader = shaders::kLit) { setShader(std::move(shader)); }

  // The name of the main colour property.
  static constexpr const char* kMainColor = "_BaseColor";
  static constexpr const char* kMainTexture = "_BaseMap";
  // The picture's size in pixels: 128 pixels of it cover one cell.
  static constexpr const char* kImageRatio = "_ImageRatio";
  // Where a piece's cell starts in the picture (0..1 across, 0..1 up).
  static constexpr const char* kTextureOffset = "_TextureOffset";

  const std::string& shader() const { return shader_; }
  void setShader(std::string shader);
  // The kind the shader's name selects; nothing for a name no shader has.
  std::optional<ShaderKind> shaderKind() const { return kind_; }

  void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> texture(std::string_view name) const;
  void setVector(std::string_view name, const glm::vec4& value);
  // The vector, or (0, 0, 0, 0) when it was never set.
  glm::vec4 vector(std::string_view name) const;
  bool hasVector(std::string_view name) const;
  void setColor(std::string_view name, const Color& value);
  // The colour, or white when it was never set.
  Color color(std::string_view name) const;

  Color mainColor() const { return mainColor_.value_or(Color::white()); }
  void setMainColor(const Color& c) { mainColor_ = c; }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  // "_ImageRatio" and "_TextureOffset", when set.
  const std::optional<glm::vec4>& imageRatio() const { return imageRatio_; }
  const std::optional<glm::vec4>& textureOffset() const { return textureOffset_; }

 private:
  template <class T>
  using Named = std::vector<std::pair<std::string, T>>;
  std::optional<glm::vec4>* knownVector(std::string_view name);
  const std::optional<glm::vec4>* knownVector(std::string_view name) const;

  std::string shader_;
  std::optional<ShaderKind> kind_;
  std::shared_ptr<Texture> mainTexture_;
  std::optional<Color> mainColor_;
  std::optional<glm::vec4> imageRatio_;
  std::optional<glm::vec4> textureOffset_;
  Named<std::shared_ptr<Texture>> textures_;
  Named<glm::vec4> vectors_;
  Named<Color> colors_;
};

}  // namespace engine
