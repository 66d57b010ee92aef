/*
 * Holds the GLSL text of every program the renderer draws with and pairs vertex and fragment
 * stages into named sources. A stage is not complete by itself: the version line has to come
 * first, then the defines for the chosen variant, then the stage text, whose preprocessor tests
 * read those defines. The stages of a pair meet through varyings matched by name and type, and
 * several stages are shared between pairs, so a change to one varying reaches each program using
 * that stage. Instanced stages take their per-instance data from one common block of inputs at
 * locations 5 to 11.
 */
#include "engine/backend/gl/gl_shaders.h"

#include <string>

namespace engine::gl {
namespace {

// Picks one of the bound textures; GLSL ES 3.00 only indexes sampler arrays with constants. A program
// is built for 1, 2, 4 or 8 slots (PICSTACK_TEXTURE_SLOTS), and a batch drawn with the smallest that
// holds its textures: a software rasteriser samples every texture a branch names, taken or not.
#define PICSTACK_SAMPLE_SLOT                                     \
  "uniform sampler2D u_textures[PICSTACK_TEXTURE_SLOTS];\n"     \
  "vec4 sampleSlot(int slot, vec2 uv) {\n"                      \
  "#if PICSTACK_TEXTURE_SLOTS >= 2\n"                           \
  "  if (slot == 0) return texture(u_textures[0], uv);\n"       \
  "#endif\n"                                                    \
  "#if PICSTACK_TEXTURE_SLOTS >= 4\n"                           \
  "  if (slot == 1) return texture(u_textures[1], uv);\n"       \
  "  if (slot == 2) return texture(u_textures[2], uv);\n"       \
  "#endif\n"                                                    \
  "#if PICSTACK_TEXTURE_SLOTS >= 8\n"                           \
  "  if (slot == 3) return texture(u_textures[3], uv);\n"       \
  "  if (slot == 4) return texture(u_textures[4], uv);\n"       \
  "  if (slot == 5) return texture(u_textures[5], uv);\n"       \
  "  if (slot == 6) return texture(u_textures[6], uv);\n"       \
  "#endif\n"                                                    \
  "  return texture(u_textures[PICSTACK_TEXTURE_SLOTS - 1], uv);\n" \
  "}\n"

// The per-instance inputs every instanced program reads (the layout the renderer fills).
#define PICSTACK_INSTANCE_INPUTS                      \
  "layout(location = 5) in vec4 i_model0;\n"        \
  "layout(location = 6) in vec4 i_model1;\n"        \
  "layout(location = 7) in vec4 i_model2;\n"        \
  "layout(location = 8) in vec4 i_model3;\n"        \
  "layout(location = 9) in vec4 i_color;\n"         \
  "layout(location = 10) in vec4 i_map;\n"          \
  "layout(location = 11) in vec4 i_params;\n"       \
  "uniform mat4 u_viewProjection;\n"

// i_params carries the inner edge, outer edge, texture slot and mapping mode, in that order. A
// vertex with a_shape (1, -1, 1) and edges 0.2 and 0.4 moves by +0.4 in x and -0.4 in z; a zero
// a_shape leaves it where the mesh put it. In modes 0 and 1 a wall facing +x at x = 1 samples at
// 0.98, while tops have no xz normal and stay put. u_lightDirection points towards the light but
// u_viewDirection away from the camera, hence the subtraction for the half vector. The factor 1 -
// n.y removes the highlight from tops.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_occlusion;
layout(location = 4) in vec3 a_shape;
)" PICSTACK_INSTANCE_INPUTS R"(
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_meshUv;
out float v_occlusion;
out vec4 v_color;
out vec2 v_form;
out vec3 v_local;
out float v_relief;
out vec3 v_light;
out float v_specular;
flat out int v_slot;
uniform vec3 u_lightDirection;
uniform vec3 u_viewDirection;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  v_form = i_params.xy;
  // Instanced forms (the ring segments) place their vertices between the instance's inner and outer edge.
  bool formVertex = abs(a_shape.x) > 0.5;
  vec3 local = a_position + vec3(a_shape.x, 0.0, a_shape.y) * mix(i_params.x, i_params.y, a_shape.z);
  vec4 world = model * vec4(local, 1.0);
  vec3 n = normalize(mat3(model) * a_normal);
  int mapping = int(i_params.w + 0.5);
  vec2 uv;
  // Walls sample just inside their top edge so they carry the colour of the face above.
  if (mapping == 1) uv = i_map.xy + (local.xz - a_normal.xz * 0.02) * i_map.zw;
  else if (mapping == 0) uv = i_map.xy + (world.xz - n.xz * 0.02) * i_map.zw;
  else uv = i_map.xy + a_uv * i_map.zw;
  v_uv = vec2(uv.x, 1.0 - uv.y);
  v_meshUv = a_uv;
  v_local = local;
  // Only the tops of ring forms carry the grooves between the pieces.
  v_relief = (formVertex && a_normal.y > 0.5) ? 1.0 : 0.0;
  v_occlusion = a_occlusion;
  v_normal = n;
  // Every face is flat and the camera orthographic, so the light is the same all over a face: worked
  // out once a vertex instead of once a pixel. A sky above and a brighter bounce below: tops come
  // out at the picture's own colour, walls stay in its hue, darker, instead of going grey.
  float diffuse = max(dot(n, u_lightDirection), 0.0);
  vec3 ambient = mix(vec3(0.40, 0.38, 0.44), vec3(0.575, 0.59, 0.64), 0.5 + 0.5 * n.y);
  v_light = ambient + vec3(1.0, 0.96, 0.9) * (0.5 * diffuse);
  vec3 h = normalize(u_lightDirection - u_viewDirection);
  v_specular = pow(max(dot(n, h), 0.0), 40.0) * 0.06 * (1.0 - n.y);
  v_color = i_color;
  v_slot = int(i_params.z + 0.5);
  gl_Position = u_viewProjection * world;
}
)";

// The relief works in the mesh's own units around a centre of 0.5, so the form edges must use them
// too. For a ring from 0.2 to 0.3, at e = 0.2945 with a pixel of 0.001, the bevel is 0.011 wide
// and half reached: brightness is 1.055 on the side facing the light and 0.945 opposite. An inner
// edge of 0 means no hole, and toInner is set to 1.0 to keep a bevel from appearing at the centre.
// The 1e-4 added to light.xz avoids normalising a zero vector under a vertical light.
const char* kLitFragment = R"(
in vec2 v_uv;
in float v_occlusion;
in vec4 v_color;
in vec2 v_form;
in vec3 v_local;
in float v_relief;
in vec3 v_light;
in float v_specular;
flat in int v_slot;
uniform vec3 u_lightDirection;
out vec4 fragColor;
)" PICSTACK_SAMPLE_SLOT R"(
#if PICSTACK_RELIEF
// The top of a ring: flat, in the picture's own colour, with a narrow bevel along each edge. Where two
// rings meet the bevels make a V groove, lit on the side that faces the light and shaded on the other;
// the outer edge of a stack catches the light the same way. Drawn per pixel and faded out where a ring
// is only a few pixels wide, so small boards never turn into stripes.
float ringRelief(vec3 local, vec2 form, vec3 light) {
  vec2 p = local.xz - 0.5;
  vec2 a = abs(p);
  float e = max(a.x, a.y);
  vec2 outward = a.x > a.y ? vec2(sign(p.x), 0.0) : vec2(0.0, sign(p.y));
  float pixel = max(fwidth(e), 1e-5);
  float shown = smoothstep(2.5, 6.0, (form.y - form.x) / pixel);
  float bevel = max(0.011, 1.5 * pixel);
  float toOuter = form.y - e;
  float toInner = form.x > 0.0001 ? e - form.x : 1.0;
  float outerBevel = 1.0 - smoothstep(0.0, bevel, toOuter);
  float innerBevel = 1.0 - smoothstep(0.0, bevel, toInner);
  float facing = dot(outward, normalize(light.xz + vec2(1e-4)));
  float crease = max(1.0 - smoothstep(0.0, 1.2 * pixel, toOuter), 1.0 - smoothstep(0.0, 1.2 * pixel, toInner));
  return 1.0 + shown * (0.11 * facing * (outerBevel - innerBevel) - 0.13 * crease);
}
#endif
void main() {
  vec4 base = sampleSlot(v_slot, v_uv) * v_color;
#if PICSTACK_RELIEF
  float relief = v_relief > 0.5 ? ringRelief(v_local, v_form, u_lightDirection) : 1.0;
#else
  float relief = 1.0;
#endif
  fragColor = vec4((base.rgb * v_light * relief + v_specular) * v_occlusion, base.a);
}
)";

// An empty board cell: its part of the picture, mostly desaturated and a little lighter, so the player
// reads what belongs there while the finished cells stand out in full colour. The cell is shaded along
// its left and near edges and has a light lip on the far and right ones, so it reads as a shallow well
// the stack drops into.
const char* kGhostFragment = R"(
in vec2 v_uv;
in vec2 v_meshUv;
in vec4 v_color;
flat in int v_slot;
out vec4 fragColor;
)" PICSTACK_SAMPLE_SLOT R"(
void main() {
  vec4 base = sampleSlot(v_slot, v_uv) * v_color;
  float grey = dot(base.rgb, vec3(0.299, 0.587, 0.114));
  // Lifted by a share of the way to white, so dark pictures stay dark and light ones stay light.
  vec3 faded = mix(vec3(grey), base.rgb, 0.45) * 0.76 + vec3(0.17, 0.18, 0.20);
  vec2 q = clamp(v_meshUv, 0.0, 1.0);
  float aa = max(fwidth(q.x), 1e-4);
  float left = 1.0 - smoothstep(0.0, 0.10, q.x);
  float near = 1.0 - smoothstep(0.0, 0.08, q.y);
  float lip = 1.0 - smoothstep(aa, 3.0 * aa, min(1.0 - q.x, 1.0 - q.y));
  float rim = 1.0 - smoothstep(0.0, 0.035, min(min(q.x, 1.0 - q.x), min(q.y, 1.0 - q.y)));
  float shade = 1.0 - 0.20 * left - 0.16 * near - 0.10 * rim + 0.10 * lip;
  fragColor = vec4(faded * shade, base.a);
}
)";

// Linked with the mesh, quad and UI vertex stages alike, so it may read only varyings that all
// three write: v_uv, v_color and v_slot. The slot is flat because integer varyings cannot be
// interpolated.
const char* kUnlitFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_slot;
out vec4 fragColor;
)" PICSTACK_SAMPLE_SLOT R"(
void main() { fragColor = sampleSlot(v_slot, v_uv) * v_color; }
)";

// A spawn slot: a rounded well sunk into the tile, with a shadow along its inner edge and a lit lip.
const char* kSlotFragment = R"(
in vec2 v_meshUv;
in vec4 v_color;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = v_meshUv - 0.5;
  float d = roundedBox(p, vec2(0.42), 0.12);
  float aa = max(fwidth(d), 1e-4);
  vec3 rim = v_color.rgb;
  vec3 well = v_color.rgb * 0.52;
  vec3 inside = mix(well * 0.62, well, smoothstep(0.0, -0.09, d));
  vec3 c = mix(inside, rim, smoothstep(-aa, aa, d));
  c += vec3(0.10) * (1.0 - smoothstep(0.0, 0.025, abs(d - 0.012)));
  float vignette = 1.0 - 0.18 * smoothstep(0.3, 0.72, length(p));
  fragColor = vec4(c * vignette, v_color.a);
}
)";

// The neon plane: a bright line on its edge, a glow falling off inwards and a faint fill.
const char* kNeonFragment = R"(
in vec2 v_meshUv;
in vec4 v_color;
flat in int v_slot;
out vec4 fragColor;
)" PICSTACK_SAMPLE_SLOT R"(
void main() {
  vec2 p = abs(v_meshUv - 0.5) * 2.0;
  float e = 1.0 - max(p.x, p.y);
  // A hot, nearly white core on the edge and a short coloured glow inside it; no fill in the middle,
  // so the sweep never veils the picture it crosses.
  float core = exp(-e * 70.0);
  float glow = exp(-e * 12.0) * 0.4;
  vec4 tex = sampleSlot(v_slot, v_meshUv);
  vec3 c = v_color.rgb * (core * 1.3 + glow) + vec3(0.35) * core;
  fragColor = vec4(c * tex.rgb, clamp(v_color.a * tex.a, 0.0, 1.0));
}
)";

// A shadow's strength, kept in alpha: full over the footprint, fading out to the square's edge, and
// hollow over a ring's hole.
const char* kShadowFragment = R"(
in vec2 v_meshUv;
in vec4 v_color;
in vec2 v_form;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = (v_meshUv - 0.5) * 2.0;
  float footprint = v_form.x;
  float soft = max(1.0 - footprint, 0.01);
  float d = roundedBox(p, vec2(footprint), footprint * 0.12);
  float strength = v_color.a * (1.0 - smoothstep(-soft * 0.35, soft, d));
  // Inside a ring's hole the shade fades out a short way in from the inner wall.
  float hole = v_form.y;
  if (hole > 0.0) strength *= smoothstep(hole - soft * 0.8, hole, max(abs(p.x), abs(p.y)));
  fragColor = vec4(0.0, 0.0, 0.0, strength);
}
)";

// One triangle over the whole screen, made from the vertex index alone.
const char* kFullScreenVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Gives the same opaque tint at every pixel, so how far each one darkens is left to the blend
// state and the strength that the shadow stage put in the target's alpha.
const char* kShadowResolveFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.10, 0.10, 0.22, 1.0); }
)";

// Here i_map holds two opposite corners of the texture rectangle, not the offset and scale of the
// mesh stage, and v is not flipped. With i_map.x = 0.25 and i_map.z = 0.5, a_uv.x = 0.5 gives
// 0.375; read as offset and scale it would give 0.5. Swapping two corner values mirrors the image.
const char* kQuadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
)" PICSTACK_INSTANCE_INPUTS R"(
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  v_uv = vec2(mix(i_map.x, i_map.z, a_uv.x), mix(i_map.y, i_map.w, a_uv.y));
  v_color = i_color;
  v_slot = int(i_params.z + 0.5);
  gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
}
)";

// Positions are in pixels with y growing upwards from the bottom edge: (320, 180) on a 1280 by 720
// screen lands at (-0.5, -0.5). u_screenSize must be set and non-zero before drawing. The slot
// comes per vertex but is passed on flat, so all corners of a quad need the same value.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_slot;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_slot = int(a_slot + 0.5);
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

// GLSL accepts only blanks and comments before the version directive, so this text must lead each
// stage. ES fragment stages have no default float precision, and giving both stages highp also
// keeps a uniform declared in both, such as u_lightDirection, matching at link time.
const char* programVersionLine(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Both macros are always written, with a number as value, because the stages test them with #if
// and not #ifdef. The slot count must be 1, 2, 4 or 8: with 3, only slot 0 gets its own branch and
// slot 1 would fall through to the last texture, u_textures[2].
std::string programDefines(const ProgramVariant& variant) {
  return "#define PICSTACK_TEXTURE_SLOTS " + std::to_string(variant.textureSlots) + "\n#define PICSTACK_RELIEF " +
         (variant.relief ? "1" : "0") + "\n";
}

ProgramSource sceneProgram(ShaderKind kind) {
  switch (kind) {
    // The only scene kind whose fragment stage tests PICSTACK_RELIEF; for the others the flag
    // changes the define but not the picture.
    case ShaderKind::Lit: return {"lit", kMeshVertex, kLitFragment};
    case ShaderKind::Ghost: return {"ghost", kMeshVertex, kGhostFragment};
    case ShaderKind::Unlit: return {"unlit", kMeshVertex, kUnlitFragment};
    // This fragment stage samples no texture and draws from the instance colour alone, so the slot
    // count has no effect on it.
    case ShaderKind::Slot: return {"slot", kMeshVertex, kSlotFragment};
    case ShaderKind::Neon: return {"neon", kMeshVertex, kNeonFragment};
    // Particles and sprites share identical stages and differ only in name. Their instances must
    // fill i_map as rectangle corners.
    case ShaderKind::Particle: return {"particle", kQuadVertex, kUnlitFragment};
    case ShaderKind::Sprite: return {"sprite", kQuadVertex, kUnlitFragment};
  }
  // Reached only by a value outside the listed kinds. Without a default label, compilers can warn
  // when a new kind has no case.
  return {"lit", kMeshVertex, kLitFragment};
}

ProgramSource uiProgram() { return {"ui", kUiVertex, kUnlitFragment}; }
// Reuses the mesh stage, but v_form now means footprint and hole size, both as shares of the
// square's half width. The mesh therefore needs a zero a_shape, or those values would move its
// vertices. A footprint of 0.8 gives a softness of 0.2: the shade starts to fade 0.07 inside the
// footprint and reaches zero 0.2 outside it, right at the square's edge.
ProgramSource shadowProgram() { return {"shadow", kMeshVertex, kShadowFragment}; }
// Draw it as three vertices with no attributes: indices 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), which covers the screen without a diagonal seam. A core profile still needs a vertex array
// bound.
ProgramSource shadowResolveProgram() { return {"shadow resolve", kFullScreenVertex, kShadowResolveFragment}; }

}  // namespace engine::gl
