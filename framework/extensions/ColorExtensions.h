#pragma once
// ColorExtensions: replacing the alpha of a UI graphic's colour or of a material's main colour,
// keeping red, green and blue. The alpha is not clamped.

namespace engine {
class Graphic;
class Material;
}  // namespace engine

namespace tq::vorn::framework::extensions {

class ColorExtensions {
 public:
  static void SetAlpha(engine::Graphic& graphic, float alpha);
  // On this material only: pass a renderer's own instance, never a shared material.
  static void SetAlpha(engine::Material& material, float alpha);
};

}  // namespace tq::vorn::framework::extensions
