#pragma once
// The GLSL of every program, written once for both GLSL ES 3.00 and GLSL 3.30: only the version
// line differs, and programVersionLine gives it.

#include "engine/render/render_frame.h"

namespace engine::gl {

struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

const char* programVersionLine(bool es);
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
