#include "engine/backend/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/gl/gl_renderer_parts.h"
#include "engine/backend/gl/gl_shaders.h"
#include "engine/core/log.h"
#include "engine/render/meshes.h"

namespace engine::gl {
namespace {

using detail::byteOffset;
using detail::kUiFloatsPerVertex;
using detail::slotsFor;

// Desktop GL names the window's colour buffer GL_BACK_LEFT (not in the ES headers); ES and WebGL2 GL_BACK.
constexpr GLenum kBackLeft = 0x0402;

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

// Where shadows [first, end) of the frame can touch a screen of that size.
ScreenRect shadowArea(const RenderFrame& frame, std::size_t first, std::size_t end, glm::ivec2 size) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  ScreenRect area;
  for (std::size_t i = first; i < end && i < frame.shadows.size(); ++i)
    area.add(projectShadow(viewProjection, size, frame.shadows[i]));
  return area;
}

}  // namespace

GlRenderer::GlRenderer(const Api& api, int msaaSamples, std::string_view gpuName)
    : gl_(api),
      sampleCount_(msaaSamples, maxSamples(api), rendererName(api, gpuName)),
      multisampled_(api),
      plain_(api),
      still_(api) {
  ok_ = createDeviceObjects();
  readWindowFormat();
  log::info(sampleCount_.samples() > 0
                ? fmt::format("the scene is drawn with {} samples per pixel ({})", sampleCount_.samples(), sampleCount_.reason())
                : fmt::format("the scene is drawn without multisampling ({})", sampleCount_.reason()));
  // The scene's space is left-handed (the camera looks along +z), so faces that wind counter-clockwise
  // seen from outside reach the screen clockwise.
  gl_.frontFace(GL_CW);
  checkErrors("setting up the renderer");
}

GlRenderer::~GlRenderer() { destroyDeviceObjects(); }

void GlRenderer::setStillLayer(bool on) {
  stillLayerOn_ = on;
  if (!on) still_.release();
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

GlRenderer::Surface GlRenderer::beginSurface(glm::ivec2 size, bool overStill) {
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
  // A frame over the still layer copies the layer's depth too, which only a target of the same
  // format surely takes.
  const bool ownTarget = surface.kept || !windowHasAlpha_ || (overStill && !windowTakesDepth_);
  if (ownTarget && plain_.ensure(size, 0)) {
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

void GlRenderer::draw(const RenderFrame& frame, glm::ivec2 drawableSize, RenderStats& stats, bool whole) {
  stats.drawCalls = 0;
  stats.triangles = 0;
  stats.instances = 0;
  stats.still = RenderStats::Still::Whole;
  uploads_ = 0;
  paceSamples();
  answerErrors();
  const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(1));
  for (const std::shared_ptr<Texture>& texture : frame.preloads) textureFor(texture);
  const bool wantsStill = !whole && stillLayerOn_ && frame.hasCamera && frame.stillScene != 0;
  const Surface surface = beginSurface(size, wantsStill);
  // The layer is drawn without multisampling: a multisampled target takes no copy of it.
  bool overStill = wantsStill && surface.samples == 0 && surface.hasAlpha;
  if (overStill && !still_.holdsScene(frame, size)) {
    if (frame.stillFrom != 0 && still_.holdsScene(frame.stillFrom, size)) {
      repairStill(frame, size, stats);
      stats.still = RenderStats::Still::OverChangedLayer;
    } else {
      overStill = drawStill(frame, size, stats);
      stats.still = RenderStats::Still::OverNewLayer;
    }
  }
  if (overStill && !still_.holdsUi(frame)) {
    // The same scene, with the UI put in or taken out: from the copy taken before the UI was drawn.
    copyRect(still_.beforeUi(), still_.layer(), ScreenRect::whole(size), GL_COLOR_BUFFER_BIT);
    if (frame.stillUi != 0) {
      gl_.viewport(0, 0, size.x, size.y);
      drawUi(frame, stats);
    }
    still_.holds(frame.stillScene, frame.stillUi, size);
  }
  gl_.bindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  gl_.viewport(0, 0, size.x, size.y);
  if (overStill && drawOverStill(frame, surface, size, stats)) {
    if (stats.still == RenderStats::Still::Whole) stats.still = RenderStats::Still::OverLayer;
  } else {
    stats.still = RenderStats::Still::Whole;
    drawWhole(frame, surface, stats);
  }
  present(surface, size);
  stats.textureUploads = uploads_;
  stats.samples = surface.samples;
  // The first frames and then every 120th are checked for GL errors: soon enough, as only the first
  // fault is reported anyway.
  if (frames_ < 3 || frames_ % 120 == 0) askForErrors();
  if (++frames_ % 120 == 0) sweepCaches();
}

void GlRenderer::rest(const RenderFrame& frame) {
  for (const std::shared_ptr<Texture>& texture : frame.preloads) textureFor(texture);
  lastDraw_ = -1.0;
}

void GlRenderer::drawWhole(const RenderFrame& frame, const Surface& surface, RenderStats& stats) {
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.depthMask(GL_TRUE);
  gl_.clearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  gl_.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    const std::size_t shadowBase = uploadInstances(frame, Part::All, 0, frame.shadows.size());
    bool shadowsDrawn = frame.shadows.empty();
    if (!shadowsDrawn && !surface.hasAlpha) {
      // Without alpha to lay them down in, the second pass would paint the whole scene in their colour.
      shadowsDrawn = true;
      if (!warnedNoAlpha_)
        log::warning("the window has no alpha channel and no target of our own can be made; the ground shadows are left out");
      warnedNoAlpha_ = true;
    }
    drawBatches(frame, Part::All, stats, [&] {
      if (shadowsDrawn) return;
      GLint viewport[4] = {0, 0, 1, 1};
      gl_.getIntegerv(GL_VIEWPORT, viewport);
      const ScreenRect area = shadowArea(frame, 0, frame.shadows.size(), {viewport[2], viewport[3]});
      if (layShadows(frame, shadowBase, frame.shadows.size(), area, stats)) resolveShadows(area, stats);
    });
  }
  drawUi(frame, stats);
}

bool GlRenderer::drawStill(const RenderFrame& frame, glm::ivec2 size, RenderStats& stats) {
  if (!still_.ensure(size)) {
    log::warning("no target can be made for the still layer; frames are drawn whole");
    setStillLayer(false);
    return false;
  }
  const ScreenRect screen = ScreenRect::whole(size);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
  gl_.viewport(0, 0, size.x, size.y);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.depthMask(GL_TRUE);
  gl_.clearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  gl_.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const std::size_t shadowBase = uploadInstances(frame, Part::Still, 0, frame.stillShadows);
  drawBatches(frame, Part::Still, stats, [] {});
  copyRect(still_.layer(), still_.beforeShadows(), screen, GL_COLOR_BUFFER_BIT);
  const ScreenRect area = shadowArea(frame, 0, frame.stillShadows, size);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
  if (layShadows(frame, shadowBase, frame.stillShadows, area, stats)) resolveShadows(area, stats);
  copyRect(still_.layer(), still_.beforeUi(), screen, GL_COLOR_BUFFER_BIT);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
  if (frame.stillUi != 0) drawUi(frame, stats);
  still_.holds(frame.stillScene, frame.stillUi, size);
  return true;
}

void GlRenderer::repairStill(const RenderFrame& frame, glm::ivec2 size, RenderStats& stats) {
  const ScreenRect screen = ScreenRect::whole(size);
  const std::size_t shadowBase = uploadInstances(frame, Part::Still, 0, frame.stillShadows);
  const bool ui = frame.stillUi != 0 && still_.holdsUi(frame);
  gl_.viewport(0, 0, size.x, size.y);
  // Each place that changed is drawn again as the layer is drawn whole, but only there.
  for (const ScreenRect& changed : frame.stillChanged) {
    const ScreenRect area = changed.clippedTo(screen);
    if (area.empty()) continue;
    gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
    gl_.enable(GL_SCISSOR_TEST);
    gl_.scissor(area.low.x, area.low.y, area.size().x, area.size().y);
    gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.depthMask(GL_TRUE);
    gl_.clearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    gl_.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBatches(frame, Part::Still, stats, [] {});
    copyRect(still_.layer(), still_.beforeShadows(), area, GL_COLOR_BUFFER_BIT);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
    if (layShadows(frame, shadowBase, frame.stillShadows, area, stats)) resolveShadows(area, stats);
    copyRect(still_.layer(), still_.beforeUi(), area, GL_COLOR_BUFFER_BIT);
    if (ui) {
      gl_.bindFramebuffer(GL_FRAMEBUFFER, still_.layer());
      gl_.enable(GL_SCISSOR_TEST);
      gl_.scissor(area.low.x, area.low.y, area.size().x, area.size().y);
      drawUi(frame, stats);
    }
    gl_.disable(GL_SCISSOR_TEST);
  }
  still_.holds(frame.stillScene, still_.ui(), size);
}

bool GlRenderer::drawOverStill(const RenderFrame& frame, const Surface& surface, glm::ivec2 size, RenderStats& stats) {
  const ScreenRect screen = ScreenRect::whole(size);
  // Where anything outside the layer draws, the frame is drawn as it is drawn whole: from the layer's
  // picture before its shadows and UI, with its depth, what moves is drawn, then every shadow, and
  // the UI over them. Elsewhere the layer's picture is the frame's.
  const ScreenRect area = frame.movingArea.clippedTo(screen);
  const bool checkWindow = surface.framebuffer == 0 && !checkedWindowDepth_ && !area.empty();
  if (checkWindow) checkErrors("drawing a frame");
  copyRect(still_.layer(), surface.framebuffer, screen, GL_COLOR_BUFFER_BIT);
  copyRect(still_.layer(), surface.framebuffer, area, GL_DEPTH_BUFFER_BIT);
  if (checkWindow) {
    // The window's depth must have the target's format to take its copy; the first frame tells.
    checkedWindowDepth_ = true;
    if (gl_.getError() != GL_NO_ERROR) {
      windowTakesDepth_ = false;
      log::info("the window's depth takes no copy of the still layer's; frames over it are drawn through a target of ours");
      gl_.bindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
      return false;
    }
  }
  if (area.empty()) {
    // Nothing but the layer (the UI drawn over it when it is not in it).
    if (frame.stillUi == 0) drawUi(frame, stats);
    return true;
  }
  copyRect(still_.beforeShadows(), surface.framebuffer, area, GL_COLOR_BUFFER_BIT);
  gl_.viewport(0, 0, size.x, size.y);
  const std::size_t shadowBase = uploadInstances(frame, Part::Moving, 0, frame.shadows.size());
  drawBatches(frame, Part::Moving, stats, [&] {
    if (layShadows(frame, shadowBase, frame.shadows.size(), area, stats)) resolveShadows(area, stats);
  });
  if (frame.stillUi == 0) {
    drawUi(frame, stats);
  } else {
    gl_.enable(GL_SCISSOR_TEST);
    gl_.scissor(area.low.x, area.low.y, area.size().x, area.size().y);
    drawUi(frame, stats);
    gl_.disable(GL_SCISSOR_TEST);
  }
  return true;
}

std::pair<std::size_t, std::size_t> GlRenderer::rangeOf(const DrawBatch& batch, Part part) {
  const std::size_t still = std::min(batch.stillInstances, batch.instances.size());
  switch (part) {
    case Part::All: return {0, batch.instances.size()};
    case Part::Still: return {0, still};
    case Part::Moving: return {still, batch.instances.size()};
  }
  return {0, batch.instances.size()};
}

std::size_t GlRenderer::uploadInstances(const RenderFrame& frame, Part part, std::size_t firstShadow, std::size_t endShadow) {
  instances_.clear();
  batchBase_.clear();
  for (const DrawBatch& b : frame.batches) {
    batchBase_.push_back(instances_.size());
    const auto [from, to] = rangeOf(b, part);
    instances_.insert(instances_.end(), b.instances.begin() + static_cast<std::ptrdiff_t>(from),
                      b.instances.begin() + static_cast<std::ptrdiff_t>(to));
  }
  const std::size_t shadowBase = instances_.size();
  endShadow = std::min(endShadow, frame.shadows.size());
  if (firstShadow < endShadow)
    instances_.insert(instances_.end(), frame.shadows.begin() + static_cast<std::ptrdiff_t>(firstShadow),
                      frame.shadows.begin() + static_cast<std::ptrdiff_t>(endShadow));
  if (!instances_.empty()) {
    gl_.bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)), instances_.data(),
                   GL_STREAM_DRAW);
  }
  return shadowBase;
}

template <class BeforeBlended>
void GlRenderer::drawBatches(const RenderFrame& frame, Part part, RenderStats& stats, BeforeBlended&& beforeBlended) {
  const glm::mat4 viewProjection = frame.projection * frame.view;
  const glm::vec3 viewDirection = glm::normalize(frame.cameraForward);
  const glm::vec3 light = lightDirection();
  gl_.enable(GL_DEPTH_TEST);
  gl_.depthFunc(GL_LEQUAL);
  gl_.disable(GL_CULL_FACE);
  GLuint current = 0;
  bool beforeBlendedDone = false;
  for (std::size_t index = 0; index < frame.batches.size(); ++index) {
    const DrawBatch& batch = frame.batches[index];
    const auto [from, to] = rangeOf(batch, part);
    if (from == to) continue;
    if (!beforeBlendedDone && batch.blend != BlendMode::Opaque) {
      beforeBlendedDone = true;
      beforeBlended();
      current = 0;
    }
    GpuMesh* mesh = meshFor(batch.mesh);
    const Program& program = programFor(batch.shader, batch.textures.size(), mesh && mesh->forms);
    if (!program.name || !mesh) continue;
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
    bindInstances(batchBase_[index]);
    const auto count = static_cast<GLsizei>(to - from);
    gl_.drawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(mesh->indexCount / 3) * count;
    stats.instances += count;
  }
  if (!beforeBlendedDone) beforeBlended();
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

bool GlRenderer::layShadows(const RenderFrame& frame, std::size_t firstInstance, std::size_t count, const ScreenRect& area,
                            RenderStats& stats) {
  GpuMesh* tile = meshFor(meshes::tile());
  if (count == 0 || area.empty() || !tile || !shadowProgram_.name || !shadowResolveProgram_.name) return false;
  gl_.disable(GL_CULL_FACE);
  gl_.enable(GL_SCISSOR_TEST);
  gl_.scissor(area.low.x, area.low.y, area.size().x, area.size().y);
  // The strongest shadow at each pixel goes into alpha (a maximum, so overlaps never add up).
  gl_.colorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  gl_.clearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl_.clear(GL_COLOR_BUFFER_BIT);
  gl_.enable(GL_DEPTH_TEST);
  gl_.depthFunc(GL_LEQUAL);
  gl_.depthMask(GL_FALSE);
  gl_.enable(GL_BLEND);
  gl_.blendEquation(GL_MAX);
  gl_.useProgram(shadowProgram_.name);
  const glm::mat4 viewProjection = frame.projection * frame.view;
  gl_.uniformMatrix4fv(shadowProgram_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl_.bindVertexArray(tile->vao);
  bindInstances(firstInstance);
  gl_.drawElementsInstanced(GL_TRIANGLES, tile->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  stats.triangles += static_cast<std::int64_t>(tile->indexCount / 3) * static_cast<std::int64_t>(count);
  ++stats.drawCalls;
  gl_.blendEquation(GL_FUNC_ADD);
  gl_.disable(GL_BLEND);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.disable(GL_SCISSOR_TEST);
  gl_.bindVertexArray(0);
  return true;
}

void GlRenderer::resolveShadows(const ScreenRect& area, RenderStats& stats) {
  if (area.empty() || !shadowResolveProgram_.name) return;
  gl_.enable(GL_SCISSOR_TEST);
  gl_.scissor(area.low.x, area.low.y, area.size().x, area.size().y);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.enable(GL_BLEND);
  gl_.blendEquation(GL_FUNC_ADD);
  gl_.blendFuncSeparate(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ZERO);
  gl_.disable(GL_DEPTH_TEST);
  gl_.useProgram(shadowResolveProgram_.name);
  gl_.bindVertexArray(uiVao_);
  gl_.drawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  gl_.bindVertexArray(0);
  gl_.disable(GL_BLEND);
  gl_.disable(GL_SCISSOR_TEST);
  gl_.enable(GL_DEPTH_TEST);
}

void GlRenderer::copyRect(GLuint from, GLuint to, const ScreenRect& area, GLbitfield mask) {
  if (area.empty()) return;
  // A copy is cut by the scissor, and a driver may hold it to the write masks.
  gl_.disable(GL_SCISSOR_TEST);
  gl_.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.depthMask(GL_TRUE);
  gl_.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
  gl_.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl_.blitFramebuffer(area.low.x, area.low.y, area.high.x, area.high.y, area.low.x, area.low.y, area.high.x, area.high.y,
                      mask, GL_NEAREST);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, to);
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
