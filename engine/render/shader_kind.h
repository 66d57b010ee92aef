#pragma once
// The shaders a material can name, and the kind of program each selects. "lit" maps "_BaseMap" by
// "_ImageRatio" and "_TextureOffset" (see render_frame.h); "ghost" maps it the same way but faded, as
// the hint an empty board cell shows of its part of the picture; the others draw sprites, particles,
// the neon plane and the spawn slots' recess.

#include <optional>
#include <string_view>

namespace engine {

namespace shaders {
constexpr const char* kLit = "lit";
constexpr const char* kGhost = "ghost";
constexpr const char* kUnlit = "unlit";
constexpr const char* kSlot = "slot";
constexpr const char* kNeon = "neon";
constexpr const char* kParticle = "particle";
constexpr const char* kSprite = "sprite";
}  // namespace shaders

enum class ShaderKind { Lit, Ghost, Unlit, Slot, Neon, Particle, Sprite };

// The kind a shader name selects, or nothing for a name no shader has.
std::optional<ShaderKind> shaderKindFromName(std::string_view name);

}  // namespace engine
