#pragma once
// The GLSL of every program, written once for both GLSL ES 3.00 and GLSL 3.30: only the version
// line differs, and programVersionLine gives it.

#include <compare>
#include <string>

#include "engine/render/render_frame.h"

namespace engine::gl {

struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

const char* programVersionLine(bool es);
// The programs that sample textures are built for this many texture slots (the smallest that holds a
// batch's textures is used); the others ignore it.
constexpr int kSlotVariants[] = {1, 2, 4, 8};
// The forms one program source is built in: texture slots (one of kSlotVariants) and, for "lit",
// whether it draws the grooves on the tops of ring forms (only batches of ring forms need them).
struct ProgramVariant {
  int textureSlots = 1;
  bool relief = false;
  auto operator<=>(const ProgramVariant&) const = default;
};
// The #define lines that select a variant, put after the version line.
std::string programDefines(const ProgramVariant& variant);
ProgramSource sceneProgram(ShaderKind kind);
ProgramSource uiProgram();
// Ground shadows into the target's alpha, then the picture darkened by that alpha.
ProgramSource shadowProgram();
ProgramSource shadowResolveProgram();

// Vertex attribute locations, shared by the sources and the renderer's buffers.
enum Attribute : unsigned {
  kPosition = 0, kNormal = 1, kUv = 2, kOcclusion = 3, kShape = 4,
  kModel0 = 5, kColor = 9, kMap = 10, kParams = 11,
  kUiPosition = 0, kUiUv = 1, kUiColor = 2, kUiSlot = 3,
};

}  // namespace engine::gl
