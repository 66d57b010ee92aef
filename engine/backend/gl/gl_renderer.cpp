#include "engine/backend/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/gl/gl_shaders.h"
#include "engine/core/log.h"
#include "engine/render/meshes.h"

namespace engine::gl {
namespace {

constexpr ShaderKind kSceneKinds[] = {ShaderKind::Lit,  ShaderKind::Ghost,    ShaderKind::Unlit, ShaderKind::Slot,
                                      ShaderKind::Neon, ShaderKind::Particle, ShaderKind::Sprite};
constexpr int kUiFloatsPerVertex = 9;
// Desktop GL names the window's colour buffer GL_BACK_LEFT (not in the ES headers); ES and WebGL2 GL_BACK.
constexpr GLenum kBackLeft = 0x0402;

const void* byteOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// A UI quad that covers at least this share of the screen is drawn on its own, by a program that
// samples its one texture: a software rasteriser samples every texture the shared program names at
// every pixel, and the top bar alone covers a tenth of a phone's screen. Smaller quads share a draw.
constexpr float kOwnDrawShare = 1.0f / 16.0f;

float coveredPixels(const UiQuad& quad) {
  glm::vec2 low = quad.corners[0].position, high = low;
  for (const UiVertex& v : quad.corners) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  return (high.x - low.x) * (high.y - low.y);
}

// The smallest program variant that holds this many textures.
int slotsFor(std::size_t textures) {
  for (int slots : kSlotVariants)
    if (textures <= static_cast<std::size_t>(slots)) return slots;
  return kMaxBatchTextures;
}

int maxSamples(const Api& gl) {
  GLint samples = 0;
  gl.getIntegerv(GL_MAX_SAMPLES, &samples);
  return static_cast<int>(samples);
}

std::string rendererName(const Api& gl, std::string_view given) {
  if (!given.empty()) return std::string(given);
  const auto* name = reinterpret_cast<const char*>(gl.getString(GL_RENDERER));
  return name ? name : "";
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pixels the ground shadows can touch, (x, y, width, height) from the bottom left, or nothing when
// none is on screen: the two shadow passes stay inside it instead of covering the whole screen.
std::optional<glm::ivec4> shadowBounds(const RenderFrame& frame, glm::ivec2 size) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  glm::vec2 low(1.0f), high(-1.0f);
  for (const InstanceData& shadow : frame.shadows)
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
      const glm::vec4 clip = viewProjection * shadow.model * glm::vec4(corner.x, 0.0f, corner.y, 1.0f);
      // Behind a perspective camera a corner has no place on screen; take the whole screen then.
      if (clip.w <= 1e-6f) return glm::ivec4(0, 0, size.x, size.y);
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      low = glm::min(low, ndc);
      high = glm::max(high, ndc);
    }
  low = glm::max(low, glm::vec2(-1.0f));
  high = glm::min(high, glm::vec2(1.0f));
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  const glm::vec2 screen(size);
  // A pixel of margin: the rasteriser and the scissor round differently at the edge.
  const glm::ivec2 from = glm::max(glm::ivec2(glm::floor((low * 0.5f + 0.5f) * screen)) - 1, glm::ivec2(0));
  const glm::ivec2 to = glm::min(glm::ivec2(glm::ceil((high * 0.5f + 0.5f) * screen)) + 1, size);
  return glm::ivec4(from, to - from);
}

}  // namespace

GlRenderer::GlRenderer(const Api& api, int msaaSamples, std::string_view gpuName)
    : gl_(api), sampleCount_(msaaSamples, maxSamples(api), rendererName(api, gpuName)), multisampled_(api), plain_(api) {
  ok_ = true;
  // Every program is built now in its smallest and largest form, so that one that does not compile
  // on this GL is known at once; the forms between are built when a batch first needs them.
  for (ShaderKind kind : kSceneKinds) {
    ok_ = programFor(kind, 1, false).name && ok_;
    ok_ = programFor(kind, kMaxBatchTextures, kind == ShaderKind::Lit).name && ok_;
  }
  ok_ = buildProgram(uiProgram(), {kMaxBatchTextures, false}, uiProgram_) && ok_;
  ok_ = buildProgram(uiProgram(), {1, false}, uiSingleProgram_) && ok_;
  ok_ = buildProgram(shadowProgram(), {}, shadowProgram_) && ok_;
  ok_ = buildProgram(shadowResolveProgram(), {}, shadowResolveProgram_) && ok_;
  readWindowFormat();
  log::info(sampleCount_.samples() > 0
                ? fmt::format("the scene is drawn with {} samples per pixel ({})", sampleCount_.samples(), sampleCount_.reason())
                : fmt::format("the scene is drawn without multisampling ({})", sampleCount_.reason()));
  // The scene's space is left-handed (the camera looks along +z), so faces that wind counter-clockwise
  // seen from outside reach the screen clockwise.
  gl_.frontFace(GL_CW);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.genTextures(1, &white_);
  gl_.bindTexture(GL_TEXTURE_2D, white_);
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  gl_.genBuffers(1, &instanceBuffer_);
  gl_.genVertexArrays(1, &uiVao_);
  gl_.genBuffers(1, &uiVertexBuffer_);
  gl_.genBuffers(1, &uiIndexBuffer_);
  gl_.bindVertexArray(uiVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  const GLsizei stride = kUiFloatsPerVertex * sizeof(float);
  gl_.enableVertexAttribArray(kUiPosition);
  gl_.vertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  gl_.enableVertexAttribArray(kUiUv);
  gl_.vertexAttribPointer(kUiUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(2 * sizeof(float)));
  gl_.enableVertexAttribArray(kUiColor);
  gl_.vertexAttribPointer(kUiColor, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(4 * sizeof(float)));
  gl_.enableVertexAttribArray(kUiSlot);
  gl_.vertexAttribPointer(kUiSlot, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(8 * sizeof(float)));
  gl_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  gl_.bindVertexArray(0);
  checkErrors("setting up the renderer");
}

GlRenderer::~GlRenderer() {
  if (errorFence_) gl_.deleteSync(errorFence_);
  for (auto& [id, mesh] : meshes_) {
    gl_.deleteVertexArrays(1, &mesh.vao);
    gl_.deleteBuffers(1, &mesh.vertexBuffer);
    gl_.deleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [id, texture] : textures_) gl_.deleteTextures(1, &texture.name);
  for (auto& [key, program] : programs_) gl_.deleteProgram(program.name);
  gl_.deleteProgram(uiProgram_.name);
  gl_.deleteProgram(shadowProgram_.name);
  gl_.deleteProgram(shadowResolveProgram_.name);
  gl_.deleteTextures(1, &white_);
  gl_.deleteBuffers(1, &instanceBuffer_);
  gl_.deleteVertexArrays(1, &uiVao_);
  gl_.deleteBuffers(1, &uiVertexBuffer_);
  gl_.deleteBuffers(1, &uiIndexBuffer_);
}

bool GlRenderer::buildProgram(const ProgramSource& source, const ProgramVariant& variant, Program& out) {
  const std::string defines = programDefines(variant);
  const auto compile = [&](GLenum type, const char* body) -> GLuint {
    const GLuint shader = gl_.createShader(type);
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
  if (!vs || !fs) return false;
  const GLuint program = gl_.createProgram();
  gl_.attachShader(program, vs);
  gl_.attachShader(program, fs);
  gl_.linkProgram(program);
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
  out.viewProjection = gl_.getUniformLocation(program, "u_viewProjection");
  out.lightDirection = gl_.getUniformLocation(program, "u_lightDirection");
  out.viewDirection = gl_.getUniformLocation(program, "u_viewDirection");
  out.screenSize = gl_.getUniformLocation(program, "u_screenSize");
  gl_.useProgram(program);
  const GLint units[kMaxBatchTextures] = {0, 1, 2, 3, 4, 5, 6, 7};
  const GLint samplers = gl_.getUniformLocation(program, "u_textures");
  if (samplers >= 0) gl_.uniform1iv(samplers, variant.textureSlots, units);
  gl_.useProgram(0);
  return true;
}

const GlRenderer::Program& GlRenderer::programFor(ShaderKind kind, std::size_t textures, bool forms) {
  const ProgramVariant variant{slotsFor(textures), forms && kind == ShaderKind::Lit};
  const auto key = std::make_pair(kind, variant);
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  Program& program = programs_[key];
  // A failure is logged once and leaves the program empty: its draws are skipped.
  buildProgram(sceneProgram(kind), variant, program);
  return program;
}

GlRenderer::GpuMesh* GlRenderer::meshFor(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->indices().empty()) return nullptr;
  auto it = meshes_.find(mesh->id());
  if (it != meshes_.end()) return &it->second;
  GpuMesh gpu;
  gpu.owner = mesh;
  gpu.indexCount = static_cast<GLsizei>(mesh->indices().size());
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

GLuint GlRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  auto it = textures_.find(texture->id());
  if (it != textures_.end()) return it->second.name;
  GpuTexture gpu;
  gpu.owner = texture;
  ++uploads_;
  gl_.genTextures(1, &gpu.name);
  gl_.bindTexture(GL_TEXTURE_2D, gpu.name);
  gl_.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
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

void GlRenderer::readWindowFormat() {
  gl_.getError();
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alpha = 0, samples = 0;
  gl_.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, gl_.es ? GL_BACK : kBackLeft, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alpha);
  gl_.getIntegerv(GL_SAMPLES, &samples);
  // A driver that cannot say is taken to have no alpha channel: the frame then goes through a target
  // of our own, which always has one.
  if (gl_.getError() != GL_NO_ERROR) alpha = samples = 0;
  windowHasAlpha_ = alpha >= 8;
  windowMultisampled_ = samples > 0;
  // A resolve straight onto the window needs the target's format there: RGBA8.
  straightResolve_ = windowHasAlpha_;
  if (windowMultisampled_)
    log::info("the window is multisampled itself; the scene is drawn straight into it");
}

void GlRenderer::paceSamples() {
  const double now = secondsNow();
  const double previous = lastDraw_;
  lastDraw_ = now;
  if (previous < 0.0 || !sampleCount_.frameTook(now - previous)) return;
  log::warning("fewer samples per pixel: " + sampleCount_.reason());
  multisampled_.release();
}

GlRenderer::Surface GlRenderer::beginSurface(glm::ivec2 size) {
  Surface surface;
  surface.kept = keepNext_;
  keepNext_ = false;
  // A window that multisamples itself cannot take a resolve of our own multisampled target.
  int samples = windowMultisampled_ ? 0 : sampleCount_.samples();
  if (samples >= 2 && !multisampled_.ensure(size, samples)) {
    sampleCount_.giveUp(fmt::format("this GPU cannot make a target of {} samples per pixel", samples));
    log::warning("the scene draws without multisampling: " + sampleCount_.reason());
    samples = 0;
  }
  if (samples >= 2) {
    surface.framebuffer = multisampled_.framebuffer();
    surface.samples = samples;
    return surface;
  }
  if ((surface.kept || !windowHasAlpha_) && plain_.ensure(size, 0)) {
    surface.framebuffer = plain_.framebuffer();
    return surface;
  }
  surface.kept = false;
  surface.hasAlpha = windowHasAlpha_;
  return surface;
}

void GlRenderer::present(const Surface& surface, glm::ivec2 size) {
  const auto copy = [&](GLuint from, GLuint to) {
    gl_.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl_.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl_.blitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  lastKept_ = false;
  if (surface.framebuffer == 0) {
    // Drawn straight into the window: its depth is of no use once the frame is done.
    if (gl_.invalidateFramebuffer) {
      const GLenum depth = GL_DEPTH;
      gl_.invalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    return;
  }
  if (surface.samples >= 2) {
    bool resolved = false;
    if (!surface.kept && straightResolve_) {
      // The window must have the target's format to take a resolve; the first frame tells (asking
      // for errors waits for the GPU, so only then).
      if (!checkedStraightResolve_) checkErrors("drawing a frame");
      copy(surface.framebuffer, 0);
      resolved = true;
      if (!checkedStraightResolve_) {
        checkedStraightResolve_ = true;
        if (gl_.getError() != GL_NO_ERROR) {
          straightResolve_ = false;
          resolved = false;
          log::info("the window does not take a multisampled resolve of its own; frames are resolved through a "
                    "target of ours");
        }
      }
    }
    if (!resolved && plain_.ensure(size, 0)) {
      copy(surface.framebuffer, plain_.framebuffer());
      copy(plain_.framebuffer(), 0);
      lastKept_ = surface.kept;
      if (!surface.kept) plain_.discard(true);
    }
    multisampled_.discard(true);
  } else {
    copy(surface.framebuffer, 0);
    lastKept_ = surface.kept;
    plain_.discard(!surface.kept);
  }
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::draw(const RenderFrame& frame, glm::ivec2 drawableSize, RenderStats& stats) {
  stats.drawCalls = 0;
  stats.triangles = 0;
  stats.instances = 0;
  uploads_ = 0;
  paceSamples();
  answerErrors();
  const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(1));
  for (const std::shared_ptr<Texture>& texture : frame.preloads) textureFor(texture);
  const Surface surface = beginSurface(size);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  gl_.viewport(0, 0, size.x, size.y);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.depthMask(GL_TRUE);
  gl_.clearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  gl_.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) drawScene(frame, surface, stats);
  drawUi(frame, stats);
  present(surface, size);
  stats.textureUploads = uploads_;
  stats.samples = surface.samples;
  // The first frames and then every 120th are checked for GL errors: soon enough, as only the first
  // fault is reported anyway.
  if (frames_ < 3 || frames_ % 120 == 0) askForErrors();
  if (++frames_ % 120 == 0) sweepCaches();
}

void GlRenderer::drawScene(const RenderFrame& frame, const Surface& surface, RenderStats& stats) {
  instances_.clear();
  for (const DrawBatch& b : frame.batches) instances_.insert(instances_.end(), b.instances.begin(), b.instances.end());
  const std::size_t shadowBase = instances_.size();
  instances_.insert(instances_.end(), frame.shadows.begin(), frame.shadows.end());
  if (instances_.empty()) return;
  gl_.bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)), instances_.data(),
                 GL_STREAM_DRAW);

  const glm::mat4 viewProjection = frame.projection * frame.view;
  const glm::vec3 viewDirection = glm::normalize(frame.cameraForward);
  const glm::vec3 light = lightDirection();
  bool shadowsDrawn = frame.shadows.empty();
  if (!shadowsDrawn && !surface.hasAlpha) {
    // Without alpha to lay them down in, the second pass would paint the whole scene in their colour.
    shadowsDrawn = true;
    if (!warnedNoAlpha_)
      log::warning("the window has no alpha channel and no target of our own can be made; the ground shadows are left out");
    warnedNoAlpha_ = true;
  }
  gl_.enable(GL_DEPTH_TEST);
  gl_.depthFunc(GL_LEQUAL);
  gl_.disable(GL_CULL_FACE);
  GLuint current = 0;
  std::size_t first = 0;
  for (const DrawBatch& batch : frame.batches) {
    const std::size_t base = first;
    first += batch.instances.size();
    if (!shadowsDrawn && batch.blend != BlendMode::Opaque) {
      shadowsDrawn = true;
      drawShadows(frame, shadowBase, stats);
      current = 0;
    }
    GpuMesh* mesh = meshFor(batch.mesh);
    const Program& program = programFor(batch.shader, batch.textures.size(), mesh && mesh->forms);
    if (!program.name || !mesh || batch.instances.empty()) continue;
    if (program.name != current) {
      current = program.name;
      gl_.useProgram(current);
      gl_.uniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      if (program.lightDirection >= 0) gl_.uniform3f(program.lightDirection, light.x, light.y, light.z);
      if (program.viewDirection >= 0) gl_.uniform3f(program.viewDirection, viewDirection.x, viewDirection.y, viewDirection.z);
    }
    // Opaque meshes are closed or seen from above, so their back faces are never seen; they leave the
    // frame's alpha at one, as the window shows it, and the shadows lay themselves down in it.
    const bool opaque = batch.blend == BlendMode::Opaque;
    if (opaque) gl_.enable(GL_CULL_FACE);
    else gl_.disable(GL_CULL_FACE);
    gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, opaque ? GL_FALSE : GL_TRUE);
    switch (batch.blend) {
      case BlendMode::Opaque:
        gl_.disable(GL_BLEND);
        gl_.depthMask(GL_TRUE);
        break;
      case BlendMode::Alpha:
        gl_.enable(GL_BLEND);
        gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.depthMask(GL_FALSE);
        break;
      case BlendMode::Additive:
        gl_.enable(GL_BLEND);
        gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        gl_.depthMask(GL_FALSE);
        break;
    }
    // The neon plane lies under the stack it celebrates; its glow shows through.
    if (batch.shader == ShaderKind::Neon) gl_.disable(GL_DEPTH_TEST);
    else gl_.enable(GL_DEPTH_TEST);
    bindTextures(batch.textures, slotsFor(batch.textures.size()));
    gl_.bindVertexArray(mesh->vao);
    bindInstances(base);
    const auto count = static_cast<GLsizei>(batch.instances.size());
    gl_.drawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(mesh->indexCount / 3) * count;
    stats.instances += count;
  }
  if (!shadowsDrawn) drawShadows(frame, shadowBase, stats);
  gl_.bindVertexArray(0);
  gl_.disable(GL_CULL_FACE);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.depthMask(GL_TRUE);
  gl_.disable(GL_BLEND);
}

void GlRenderer::bindInstances(std::size_t firstInstance) {
  gl_.bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t offset = firstInstance * sizeof(InstanceData);
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    gl_.vertexAttribPointer(kModel0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            byteOffset(offset + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
  gl_.vertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(InstanceData, color)));
  gl_.vertexAttribPointer(kMap, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(InstanceData, map)));
  gl_.vertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(InstanceData, params)));
}

void GlRenderer::drawShadows(const RenderFrame& frame, std::size_t firstInstance, RenderStats& stats) {
  GpuMesh* tile = meshFor(meshes::tile());
  if (frame.shadows.empty() || !tile || !shadowProgram_.name || !shadowResolveProgram_.name) return;
  GLint viewport[4] = {0, 0, 1, 1};
  gl_.getIntegerv(GL_VIEWPORT, viewport);
  const std::optional<glm::ivec4> bounds = shadowBounds(frame, {viewport[2], viewport[3]});
  if (!bounds) return;
  gl_.disable(GL_CULL_FACE);
  gl_.enable(GL_SCISSOR_TEST);
  gl_.scissor(bounds->x, bounds->y, bounds->z, bounds->w);
  // First the strongest shadow at each pixel goes into alpha (a maximum, so overlaps never add up)...
  gl_.colorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  gl_.clearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl_.clear(GL_COLOR_BUFFER_BIT);
  gl_.enable(GL_DEPTH_TEST);
  gl_.depthMask(GL_FALSE);
  gl_.enable(GL_BLEND);
  gl_.blendEquation(GL_MAX);
  gl_.useProgram(shadowProgram_.name);
  const glm::mat4 viewProjection = frame.projection * frame.view;
  gl_.uniformMatrix4fv(shadowProgram_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl_.bindVertexArray(tile->vao);
  bindInstances(firstInstance);
  const auto count = static_cast<GLsizei>(frame.shadows.size());
  gl_.drawElementsInstanced(GL_TRIANGLES, tile->indexCount, GL_UNSIGNED_INT, nullptr, count);
  stats.triangles += static_cast<std::int64_t>(tile->indexCount / 3) * count;
  // ...then the picture is pulled towards the shadow colour by that alpha, which ends opaque again.
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.blendEquation(GL_FUNC_ADD);
  gl_.blendFuncSeparate(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ZERO);
  gl_.disable(GL_DEPTH_TEST);
  gl_.useProgram(shadowResolveProgram_.name);
  gl_.bindVertexArray(uiVao_);
  gl_.drawArrays(GL_TRIANGLES, 0, 3);
  gl_.disable(GL_SCISSOR_TEST);
  gl_.enable(GL_DEPTH_TEST);
  stats.drawCalls += 2;
}

void GlRenderer::drawUi(const RenderFrame& frame, RenderStats& stats) {
  if (frame.uiGroups.empty() || !uiProgram_.name) return;
  uiVertices_.clear();
  for (const UiDrawGroup& group : frame.uiGroups)
    for (std::size_t q = 0; q < group.quadCount; ++q) {
      const UiQuad& quad = frame.ui.quads[group.firstQuad + q];
      const auto slot = static_cast<float>(group.quadSlots[q]);
      for (const UiVertex& v : quad.corners)
        uiVertices_.insert(uiVertices_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, quad.color.r, quad.color.g,
                                                quad.color.b, quad.color.a, slot});
    }
  const std::size_t quads = uiVertices_.size() / (4 * kUiFloatsPerVertex);
  gl_.bindVertexArray(uiVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)), uiVertices_.data(), GL_STREAM_DRAW);
  if (quads > uiIndexQuads_) {
    uiIndexQuads_ = std::max(quads, uiIndexQuads_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(uiIndexQuads_ * 6);
    for (std::uint32_t i = 0; i < uiIndexQuads_; ++i) {
      const std::uint32_t b = i * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    gl_.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
  }
  gl_.disable(GL_DEPTH_TEST);
  gl_.depthMask(GL_FALSE);
  gl_.enable(GL_BLEND);
  gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const Program* inUse = nullptr;
  const auto use = [&](const Program& program) {
    if (inUse == &program) return;
    inUse = &program;
    gl_.useProgram(program.name);
    gl_.uniform2f(program.screenSize, static_cast<float>(frame.screenSize.x), static_cast<float>(frame.screenSize.y));
  };
  // Quads `first` to `first + count` of the vertex buffer, which holds every group's in order.
  const auto draw = [&](std::size_t first, std::size_t count) {
    gl_.drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                     byteOffset(first * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(count * 2);
  };
  const float ownDrawPixels =
      kOwnDrawShare * static_cast<float>(frame.screenSize.x) * static_cast<float>(frame.screenSize.y);
  std::size_t drawn = 0;
  for (const UiDrawGroup& group : frame.uiGroups) {
    // The group's quads in their order: each large one on its own, the runs between them together.
    std::size_t from = 0;
    const auto drawShared = [&](std::size_t to) {
      if (to == from) return;
      use(uiProgram_);
      bindTextures(group.textures, kMaxBatchTextures);
      draw(drawn + from, to - from);
    };
    for (std::size_t q = 0; q < group.quadCount && uiSingleProgram_.name; ++q) {
      const int slot = q < group.quadSlots.size() ? group.quadSlots[q] : -1;
      if (slot < 0 || static_cast<std::size_t>(slot) >= group.textures.size() ||
          coveredPixels(frame.ui.quads[group.firstQuad + q]) < ownDrawPixels)
        continue;
      drawShared(q);
      use(uiSingleProgram_);
      bindTextures(std::span(group.textures).subspan(static_cast<std::size_t>(slot), 1), 1);
      draw(drawn + q, 1);
      from = q + 1;
    }
    drawShared(group.quadCount);
    drawn += group.quadCount;
  }
  gl_.bindVertexArray(0);
  gl_.disable(GL_BLEND);
  gl_.depthMask(GL_TRUE);
}

std::vector<std::uint8_t> GlRenderer::readPixels(glm::ivec2 size) const {
  size = glm::max(size, glm::ivec2(1));
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  gl_.bindFramebuffer(GL_READ_FRAMEBUFFER, lastKept_ ? plain_.framebuffer() : 0);
  gl_.pixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.readPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  gl_.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads from the bottom row up; images are stored from the top.
  std::vector<std::uint8_t> out(rows.size());
  const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size.y - 1 - y) * stride), stride,
                out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

void GlRenderer::sweepCaches() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      gl_.deleteVertexArrays(1, &it->second.vao);
      gl_.deleteBuffers(1, &it->second.vertexBuffer);
      gl_.deleteBuffers(1, &it->second.indexBuffer);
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

// Asking for GL errors waits until the GPU has run every command before the question: in a browser, a
// round trip to its GPU process and the frames queued there, a tenth of a second of the main thread
// on a software rasteriser. So a fence goes after the frame's commands, and the question is put at
// the start of a later frame, once the fence says that the GPU is past them: then nothing is waited
// for. Without fences (desktop GL before 3.2) the question is put at once.
void GlRenderer::askForErrors() {
  if (!gl_.fenceSync || !gl_.getSynciv || !gl_.deleteSync) {
    checkErrors("drawing a frame");
    return;
  }
  if (!errorFence_) errorFence_ = gl_.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlRenderer::answerErrors() {
  if (!errorFence_) return;
  GLint status = GL_UNSIGNALED;
  gl_.getSynciv(errorFence_, GL_SYNC_STATUS, 1, nullptr, &status);
  if (status != GL_SIGNALED) return;
  gl_.deleteSync(errorFence_);
  errorFence_ = nullptr;
  checkErrors("drawing a frame");
}

void GlRenderer::checkErrors(const char* where) {
  // A context the system or the browser took away answers with a code of its own until the backend
  // hears of the loss (an event that may come frames later) and drops this renderer: no fault of ours.
  constexpr GLenum kContextLost = 0x0507;
  constexpr GLenum kContextLostWebGl = 0x9242;
  const GLenum error = gl_.getError();
  if (error == GL_NO_ERROR || error == kContextLost || error == kContextLostWebGl || reportedError_) return;
  reportedError_ = true;
  log::error("GL error " + std::to_string(error) + " while " + where + " (further GL errors are not reported)");
}

}  // namespace engine::gl
