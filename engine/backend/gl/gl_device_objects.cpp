// The GL renderer's objects: every program, buffer, vertex array, texture and target it draws with is
// made here (at start, or on first use) and deleted here, in destroyDeviceObjects.

#include <algorithm>
#include <string>

#include "engine/backend/gl/gl_renderer.h"
#include "engine/backend/gl/gl_renderer_parts.h"
#include "engine/core/log.h"

namespace engine::gl {
namespace {

using detail::byteOffset;
using detail::kUiFloatsPerVertex;
using detail::slotsFor;

// The kinds createDeviceObjects builds ahead of time. A kind left out would still be built by
// programFor on first use, but a shader that fails would then show up only at that point.
constexpr ShaderKind kSceneKinds[] = {ShaderKind::Lit,  ShaderKind::Ghost,    ShaderKind::Unlit, ShaderKind::Slot,
                                      ShaderKind::Neon, ShaderKind::Particle, ShaderKind::Sprite};

}  // namespace

// Returns false when any program failed, yet still makes all the other objects, so the caller can
// go on with the programs that did build. The context must be current and gl_ loaded.
bool GlRenderer::createDeviceObjects() {
  bool ok = true;
  // Every program is built now in its smallest and largest form, so that one that does not compile
  // on this GL is known at once; the forms between are built when a batch first needs them.
  for (ShaderKind kind : kSceneKinds) {
    // The build stands to the left of "&& ok" so that it runs even after an earlier failure; the
    // other way round, the first error would hide the rest.
    ok = programFor(kind, 1, false).name && ok;
    ok = programFor(kind, kMaxBatchTextures, kind == ShaderKind::Lit).name && ok;
  }
  ok = buildProgram(uiProgram(), {kMaxBatchTextures, false}, uiProgram_) && ok;
  ok = buildProgram(uiProgram(), {1, false}, uiSingleProgram_) && ok;
  ok = buildProgram(shadowProgram(), {}, shadowProgram_) && ok;
  ok = buildProgram(shadowResolveProgram(), {}, shadowResolveProgram_) && ok;

  // One opaque white pixel, which textureFor and bindTextures use for a null texture or an
  // unfilled slot.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.genTextures(1, &white_);
  gl_.bindTexture(GL_TEXTURE_2D, white_);
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; without them the texture would be incomplete and
  // would not sample as white.
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  gl_.genBuffers(1, &instanceBuffer_);
  gl_.genVertexArrays(1, &uiVao_);
  gl_.genBuffers(1, &uiVertexBuffer_);
  gl_.genBuffers(1, &uiIndexBuffer_);
  gl_.bindVertexArray(uiVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  // The attributes take 2 + 2 + 4 + 1 = 9 floats at byte offsets 0, 8, 16 and 32, and the stride
  // must agree with how the vertices are written.
  const GLsizei stride = kUiFloatsPerVertex * sizeof(float);
  gl_.enableVertexAttribArray(kUiPosition);
  gl_.vertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  gl_.enableVertexAttribArray(kUiUv);
  gl_.vertexAttribPointer(kUiUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(2 * sizeof(float)));
  gl_.enableVertexAttribArray(kUiColor);
  gl_.vertexAttribPointer(kUiColor, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(4 * sizeof(float)));
  gl_.enableVertexAttribArray(kUiSlot);
  gl_.vertexAttribPointer(kUiSlot, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(8 * sizeof(float)));
  // The index buffer binding is part of the vertex array's state, so it is made while uiVao_ is
  // bound and must not be undone before uiVao_ is unbound.
  gl_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  gl_.bindVertexArray(0);
  return ok;
}

// Needs the context current. Maps are cleared and names zeroed as their objects go, so that no
// stale name is used or deleted again.
void GlRenderer::destroyDeviceObjects() {
  for (auto& [id, mesh] : meshes_) {
    gl_.deleteVertexArrays(1, &mesh.vao);
    gl_.deleteBuffers(1, &mesh.vertexBuffer);
    gl_.deleteBuffers(1, &mesh.indexBuffer);
  }
  meshes_.clear();
  for (auto& [id, texture] : textures_) gl_.deleteTextures(1, &texture.name);
  textures_.clear();
  for (auto& [key, program] : programs_)
    if (program.name) gl_.deleteProgram(program.name);
  programs_.clear();
  for (Program* program : {&uiProgram_, &uiSingleProgram_, &shadowProgram_, &shadowResolveProgram_}) {
    if (program->name) gl_.deleteProgram(program->name);
    *program = {};
  }
  if (white_) gl_.deleteTextures(1, &white_);
  white_ = 0;
  for (GLuint* buffer : {&instanceBuffer_, &uiVertexBuffer_, &uiIndexBuffer_}) {
    if (*buffer) gl_.deleteBuffers(1, buffer);
    *buffer = 0;
  }
  if (uiVao_) gl_.deleteVertexArrays(1, &uiVao_);
  uiVao_ = 0;
  uiIndexQuads_ = 0;
  multisampled_.release();
  plain_.release();
  still_.release();
  // deleteSync is an optional function and may be null; it is reached only when there is a fence
  // to delete.
  if (errorFence_) gl_.deleteSync(errorFence_);
  errorFence_ = nullptr;
}

// Compiles both stages, links them, then looks up the uniforms. The out parameter is written only
// on success, so after a failure it keeps what it held.
bool GlRenderer::buildProgram(const ProgramSource& source, const ProgramVariant& variant, Program& out) {
  const std::string defines = programDefines(variant);
  const auto compile = [&](GLenum type, const char* body) -> GLuint {
    const GLuint shader = gl_.createShader(type);
    // GLSL wants the version line before anything else, so the defines go between it and the body.
    // The null lengths passed below mean that each part ends at its terminator.
    const char* parts[3] = {programVersionLine(gl_.es), defines.c_str(), body};
    gl_.shaderSource(shader, 3, parts, nullptr);
    gl_.compileShader(shader);
    GLint compiled = GL_FALSE;
    gl_.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
      char info[2048] = {};
      gl_.getShaderInfoLog(shader, sizeof(info), nullptr, info);
      log::error(std::string("the ") + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + source.name +
                 "' does not compile; its draws are skipped: " + info);
      gl_.deleteShader(shader);
      return 0;
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, source.vertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, source.fragment);
  // Both stages are compiled before this test, so errors in both are logged in one run; a stage
  // that did compile is deleted here.
  if (!vs || !fs) {
    if (vs) gl_.deleteShader(vs);
    if (fs) gl_.deleteShader(fs);
    return false;
  }
  const GLuint program = gl_.createProgram();
  gl_.attachShader(program, vs);
  gl_.attachShader(program, fs);
  gl_.linkProgram(program);
  // A deleted shader lives on while it is attached, so from here the program alone keeps both
  // stages.
  gl_.deleteShader(vs);
  gl_.deleteShader(fs);
  GLint linked = GL_FALSE;
  gl_.getProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char info[2048] = {};
    gl_.getProgramInfoLog(program, sizeof(info), nullptr, info);
    log::error(std::string("the program '") + source.name + "' does not link; its draws are skipped: " + info);
    gl_.deleteProgram(program);
    return false;
  }
  out.name = program;
  // A uniform the program lacks gives -1, which GL ignores when it is set, so all programs can
  // share one set of fields.
  out.viewProjection = gl_.getUniformLocation(program, "u_viewProjection");
  out.lightDirection = gl_.getUniformLocation(program, "u_lightDirection");
  out.viewDirection = gl_.getUniformLocation(program, "u_viewDirection");
  out.screenSize = gl_.getUniformLocation(program, "u_screenSize");
  gl_.useProgram(program);
  // Sampler i reads texture unit i, the order in which bindTextures fills them. Raising
  // kMaxBatchTextures above 8 needs more entries here, or the added samplers would all read unit
  // 0.
  const GLint units[kMaxBatchTextures] = {0, 1, 2, 3, 4, 5, 6, 7};
  const GLint samplers = gl_.getUniformLocation(program, "u_textures");
  // Sampler values stay with the program, so setting them once is enough; the program has to be in
  // use for the call to reach it.
  if (samplers >= 0) gl_.uniform1iv(samplers, variant.textureSlots, units);
  gl_.useProgram(0);
  return true;
}

// Texture counts that slotsFor maps to the same slot count share one program. The forms flag is
// dropped for kinds other than Lit, which would otherwise build the same variant twice.
const GlRenderer::Program& GlRenderer::programFor(ShaderKind kind, std::size_t textures, bool forms) {
  const ProgramVariant variant{slotsFor(textures), forms && kind == ShaderKind::Lit};
  const auto key = std::make_pair(kind, variant);
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  // The entry is inserted before the build, so a failed variant is found in the map next time and
  // not compiled again.
  Program& program = programs_[key];
  // A failure is logged once and leaves the program empty: its draws are skipped.
  buildProgram(sceneProgram(kind), variant, program);
  return program;
}

// Gives null for no mesh or one without indices. The cache goes by id alone, so changes to a mesh
// after its first upload do not reach the GPU. The result points into meshes_ and must not be kept
// across sweepCaches.
GlRenderer::GpuMesh* GlRenderer::meshFor(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->indices().empty()) return nullptr;
  auto it = meshes_.find(mesh->id());
  if (it != meshes_.end()) return &it->second;
  GpuMesh gpu;
  // The owner does not keep the mesh alive; sweepCaches watches for it to expire.
  gpu.owner = mesh;
  gpu.indexCount = static_cast<GLsizei>(mesh->indices().size());
  // A single vertex with a nonzero shape.x marks the whole mesh.
  gpu.forms = std::any_of(mesh->vertices().begin(), mesh->vertices().end(),
                          [](const MeshVertex& v) { return v.shape.x != 0.0f; });
  gl_.genVertexArrays(1, &gpu.vao);
  gl_.genBuffers(1, &gpu.vertexBuffer);
  gl_.genBuffers(1, &gpu.indexBuffer);
  gl_.bindVertexArray(gpu.vao);
  gl_.bindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  const auto attribute = [&](GLuint location, GLint count, std::size_t offset) {
    gl_.enableVertexAttribArray(location);
    gl_.vertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
  };
  attribute(kPosition, 3, offsetof(MeshVertex, position));
  attribute(kNormal, 3, offsetof(MeshVertex, normal));
  attribute(kUv, 2, offsetof(MeshVertex, uv));
  attribute(kOcclusion, 1, offsetof(MeshVertex, occlusion));
  attribute(kShape, 3, offsetof(MeshVertex, shape));
  // These attributes advance once per instance, not per vertex. They get no pointer here, so one
  // must be set before an instanced draw.
  for (GLuint i = kModel0; i <= kParams; ++i) {
    gl_.enableVertexAttribArray(i);
    gl_.vertexAttribDivisor(i, 1);
  }
  gl_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  gl_.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
  gl_.bindVertexArray(0);
  return &meshes_.emplace(mesh->id(), gpu).first->second;
}

// A first use uploads the texture and leaves it bound to the active unit, replacing what was
// there.
GLuint GlRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  auto it = textures_.find(texture->id());
  if (it != textures_.end()) return it->second.name;
  GpuTexture gpu;
  gpu.owner = texture;
  ++uploads_;
  gl_.genTextures(1, &gpu.name);
  gl_.bindTexture(GL_TEXTURE_2D, gpu.name);
  // A row of RGBA8 pixels is always a multiple of 4 bytes, so this alignment matches tightly
  // packed pixels at any width.
  gl_.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
  // The minifying filter below reads mipmaps. texImage2D has copied the pixels by the time it
  // returns, so they can be released next.
  gl_.generateMipmap(GL_TEXTURE_2D);
  // A picture read from a file can be decoded again if it is ever needed; the GPU holds it now.
  texture->releasePixels();
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Pictures repeat beyond their board: filler cubes tile their picture once per cell.
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(texture->id(), gpu);
  return gpu.name;
}

// Slots beyond the given textures get the white one: 3 textures in 4 slots fill units 0 to 2, and
// white goes to unit 3. Unit 0 is active again at the end.
void GlRenderer::bindTextures(std::span<const std::shared_ptr<Texture>> textures, int slots) {
  // Uploads first: an upload binds its texture to the active unit, which must not be one this batch
  // has already bound.
  slots = std::min(slots, kMaxBatchTextures);
  GLuint names[kMaxBatchTextures];
  for (int slot = 0; slot < slots; ++slot)
    names[slot] = slot < static_cast<int>(textures.size()) ? textureFor(textures[static_cast<std::size_t>(slot)]) : white_;
  for (int slot = 0; slot < slots; ++slot) {
    gl_.activeTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
    gl_.bindTexture(GL_TEXTURE_2D, names[slot]);
  }
  gl_.activeTexture(GL_TEXTURE0);
}

// Frees the GPU copies of meshes and textures whose last owner is gone; the context must be
// current.
void GlRenderer::sweepCaches() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      gl_.deleteVertexArrays(1, &it->second.vao);
      gl_.deleteBuffers(1, &it->second.vertexBuffer);
      gl_.deleteBuffers(1, &it->second.indexBuffer);
      // Erasing invalidates the iterator but returns the next one, so only the other branch
      // advances.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      gl_.deleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
