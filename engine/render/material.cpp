/*
 * Stores a material's properties by name, sending the common names to fields of their own and all
 * others to small lists searched in order. Each setter and its getter must route a name the same
 * way, or a value would be written in one place and read from another. Getters fall back to a
 * default for a name that was never set.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// The pointer goes into the list's own storage, so it is good only until the list next grows.
template <class T>
T* find(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
  return it == list.end() ? nullptr : &it->second;
}

template <class T>
const T* find(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
  return it == list.end() ? nullptr : &it->second;
}

// Overwrites an existing entry, so a name appears at most once and find's first match is the only
// one.
template <class T>
void set(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
  if (T* existing = find(list, name)) *existing = std::move(value);
  else list.emplace_back(std::string(name), std::move(value));
}

}  // namespace

// The match is exact, case included.
std::optional<ShaderKind> shaderKindFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, ShaderKind> kKinds[] = {
      {shaders::kLit, ShaderKind::Lit},   {shaders::kGhost, ShaderKind::Ghost},       {shaders::kUnlit, ShaderKind::Unlit},
      {shaders::kSlot, ShaderKind::Slot}, {shaders::kNeon, ShaderKind::Neon},         {shaders::kParticle, ShaderKind::Particle},
      {shaders::kSprite, ShaderKind::Sprite}};
  for (const auto& [known, kind] : kKinds)
    if (known == name) return kind;
  return std::nullopt;
}

void Material::setShader(std::string shader) {
  shader_ = std::move(shader);
  // Reads shader_, not the parameter, which has just been moved from. Resolving here keeps kind_
  // in step with the name.
  kind_ = shaderKindFromName(shader_);
}

// Null means the name has no field and belongs in vectors_. A known name gives a non-null pointer
// even while its optional is empty, so callers check the two separately.
std::optional<glm::vec4>* Material::knownVector(std::string_view name) {
  if (name == kImageRatio) return &imageRatio_;
  if (name == kTextureOffset) return &textureOffset_;
  return nullptr;
}

const std::optional<glm::vec4>* Material::knownVector(std::string_view name) const {
  if (name == kImageRatio) return &imageRatio_;
  if (name == kTextureOffset) return &textureOffset_;
  return nullptr;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  if (name == kMainTexture) mainTexture_ = std::move(texture);
  else set(textures_, name, std::move(texture));
}

std::shared_ptr<Texture> Material::texture(std::string_view name) const {
  if (name == kMainTexture) return mainTexture_;
  const std::shared_ptr<Texture>* found = find(textures_, name);
  // A texture set to null reads the same as one never set.
  return found ? *found : nullptr;
}

void Material::setVector(std::string_view name, const glm::vec4& value) {
  if (std::optional<glm::vec4>* known = knownVector(name)) *known = value;
  else set(vectors_, name, value);
}

glm::vec4 Material::vector(std::string_view name) const {
  if (const std::optional<glm::vec4>* known = knownVector(name)) return known->value_or(glm::vec4(0.0f));
  const glm::vec4* found = find(vectors_, name);
  return found ? *found : glm::vec4(0.0f);
}

bool Material::hasVector(std::string_view name) const {
  // Tells a vector set to all zeros from one never set, which vector() can't.
  if (const std::optional<glm::vec4>* known = knownVector(name)) return known->has_value();
  return find(vectors_, name) != nullptr;
}

void Material::setColor(std::string_view name, const Color& value) {
  if (name == kMainColor) mainColor_ = value;
  else set(colors_, name, value);
}

Color Material::color(std::string_view name) const {
  // mainColor() supplies the same white default as the list lookup below.
  if (name == kMainColor) return mainColor();
  const Color* found = find(colors_, name);
  return found ? *found : Color::white();
}

}  // namespace engine
