#pragma once
// GlRenderer: executes a RenderFrame on the current GL context. Meshes and textures are uploaded on
// first use and dropped once their owners are gone; every batch is one instanced draw and the UI a
// few more, drawn last in screen space. The scene renders into a multisampled target that is resolved
// onto the window, so edges stay smooth on every driver.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/gl_shaders.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"

namespace engine::gl {

class GlRenderer {
 public:
  // Needs the context current and `api` loaded; ok() tells whether every program compiled.
  GlRenderer(const Api& api, int msaaSamples);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ok() const { return ok_; }
  // Draws the frame onto the window's framebuffer (size in pixels) and counts what it cost.
  void draw(const RenderFrame& frame, glm::ivec2 drawableSize, RenderStats& stats);
  // The window framebuffer's pixels as drawn, rows from the top, RGBA with alpha forced opaque.
  std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;
  // Waits until the GPU has carried out everything drawn so far (benchmarks time whole frames with it).
  void finish() const { gl_.finish(); }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint name = 0;
  };
  struct Program {
    GLuint name = 0;
    GLint viewProjection = -1, lightDirection = -1, viewDirection = -1, screenSize = -1;
  };

  bool buildProgram(const ProgramSource& source, Program& out);
  GpuMesh* meshFor(const std::shared_ptr<const Mesh>& mesh);
  GLuint textureFor(const std::shared_ptr<Texture>& texture);
  void bindTextures(const std::vector<std::shared_ptr<Texture>>& textures);
  void ensureTarget(glm::ivec2 size);
  void releaseTarget();
  void drawScene(const RenderFrame& frame, RenderStats& stats);
  void drawUi(const RenderFrame& frame, RenderStats& stats);
  void drawShadows(const RenderFrame& frame, std::size_t firstInstance, RenderStats& stats);
  void bindInstances(std::size_t firstInstance);
  void sweepCaches();
  void checkErrors(const char* where);

  const Api& gl_;
  bool ok_ = false;
  int samples_ = 0;
  std::map<ShaderKind, Program> programs_;
  Program uiProgram_;
  Program shadowProgram_;
  Program shadowResolveProgram_;
  std::map<std::uint64_t, GpuMesh> meshes_;
  std::map<std::uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
  std::size_t uiIndexQuads_ = 0;
  GLuint targetFramebuffer_ = 0, targetColor_ = 0, targetDepth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
  glm::ivec2 targetSize_{0, 0};
  bool targetFailed_ = false;
  std::vector<InstanceData> instances_;
  std::vector<float> uiVertices_;
  std::int64_t frames_ = 0;
  int uploads_ = 0;  // in the frame being drawn
  bool reportedError_ = false;
};

}  // namespace engine::gl
