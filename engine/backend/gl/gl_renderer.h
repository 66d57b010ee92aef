#pragma once
// GlRenderer: executes a RenderFrame on the current GL context. Meshes and textures are uploaded on
// first use and dropped once their owners are gone; every batch is one instanced draw and the UI a
// few more, drawn last in screen space. Every GL object it makes is made in createDeviceObjects or on
// first use, and deleted in destroyDeviceObjects.
//
// Drawing what changes: where a frame has a still layer (RenderFrame::stillScene) and the scene is
// drawn without multisampling, the layer is drawn once into a target of the renderer's own
// (StillTarget) and each frame then starts as a copy of it and draws only the rest over it. The
// picture is the same as drawn whole; draw(..., whole = true) draws it whole.
//
// Where a frame is drawn: with multisampling (SampleCount: chosen per device, or forced), into a
// multisampled target that is resolved straight onto the window; without, straight into the window
// when it has an alpha channel (the ground shadows are laid down in alpha), else into a target of
// the renderer's own that is copied onto it. A frame kept for reading back goes through that target
// too, as a window's own pixels may not be readable (a hidden window).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/gl_shaders.h"
#include "engine/backend/gl/render_target.h"
#include "engine/backend/gl/sample_count.h"
#include "engine/backend/gl/still_target.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"

namespace engine::gl {

class GlRenderer {
 public:
  // Needs the context current and `api` loaded; ok() tells whether every program compiled.
  // msaaSamples: kChooseSamples to choose for the device, or a count to force (0: none). gpuName
  // names the GPU the choice is made for, where GL_RENDERER does not (WebGL); empty: GL_RENDERER.
  GlRenderer(const Api& api, int msaaSamples, std::string_view gpuName = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool ok() const { return ok_; }
  // Draws the frame onto the window's framebuffer (size in pixels) and counts what it cost: over its
  // still layer when it has one it can be drawn over, else (or when `whole`) all of it.
  void draw(const RenderFrame& frame, glm::ivec2 drawableSize, RenderStats& stats, bool whole = false);
  // A frame that is not drawn, as it shows nothing new: its textures go to the GPU all the same, and
  // the time until the next frame drawn is no slow frame.
  void rest(const RenderFrame& frame);
  // Whether frames are drawn over their still layer (the default) or always whole.
  void setStillLayer(bool on);
  // Keeps the next frame drawn in a target of the renderer's own as well, for readPixels.
  void keepNextFrame() { keepNext_ = true; }
  // The last frame's pixels as drawn (the kept frame's, when it was kept), rows from the top, RGBA
  // with alpha forced opaque.
  std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;
  // Samples per pixel the scene is drawn with now (0: none).
  int samples() const { return sampleCount_.samples(); }
  // Keeps the sample count as it is: no step down, however long frames take.
  void holdSamples() { sampleCount_.hold(); }
  // Waits until the GPU has carried out everything drawn so far (benchmarks time whole frames with it).
  void finish() const { gl_.finish(); }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    bool forms = false;  // vertices placed between an instance's inner and outer edge (ring forms)
  };
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint name = 0;
  };
  // The batches a pass draws.
  enum class Part { All, Still, Moving };
  struct Program {
    GLuint name = 0;
    GLint viewProjection = -1, lightDirection = -1, viewDirection = -1, screenSize = -1;
  };
  // Where this frame is drawn and how it reaches the window.
  struct Surface {
    GLuint framebuffer = 0;
    int samples = 0;
    bool kept = false;
    bool hasAlpha = true;
  };

  // Every GL object of the renderer's own: made at start (the ones made on first use join the lists
  // these delete), all deleted at the end.
  bool createDeviceObjects();
  void destroyDeviceObjects();
  bool buildProgram(const ProgramSource& source, const ProgramVariant& variant, Program& out);
  // The program of a shader kind for a batch of that mesh binding that many textures (built on first use).
  const Program& programFor(ShaderKind kind, std::size_t textures, bool forms);
  GpuMesh* meshFor(const std::shared_ptr<const Mesh>& mesh);
  GLuint textureFor(const std::shared_ptr<Texture>& texture);
  // Binds a batch's textures to the first `slots` units (white where it has none).
  void bindTextures(std::span<const std::shared_ptr<Texture>> textures, int slots);
  void readWindowFormat();
  void paceSamples();
  Surface beginSurface(glm::ivec2 size, bool overStill);
  void present(const Surface& surface, glm::ivec2 size);
  void drawWhole(const RenderFrame& frame, const Surface& surface, RenderStats& stats);
  // Draws the frame's still layer into the still target; false when the target cannot be made.
  bool drawStill(const RenderFrame& frame, glm::ivec2 size, RenderStats& stats);
  // Draws the still target again where the frame's layer differs from the one it holds.
  void repairStill(const RenderFrame& frame, glm::ivec2 size, RenderStats& stats);
  // Draws the frame over a copy of the still target; false (nothing drawn) when the copy failed.
  bool drawOverStill(const RenderFrame& frame, const Surface& surface, glm::ivec2 size, RenderStats& stats);
  // Puts the part's instances of each batch, then shadows [firstShadow, endShadow), in the instance
  // buffer; batchBase_ says where each batch's start. Returns where the shadows start.
  std::size_t uploadInstances(const RenderFrame& frame, Part part, std::size_t firstShadow, std::size_t endShadow);
  // The instances of the batch the part draws: [first, second).
  static std::pair<std::size_t, std::size_t> rangeOf(const DrawBatch& batch, Part part);
  // Draws the part's batches (with uploadInstances' layout) in order; `beforeBlended` runs once, before
  // the first blended batch or at the end.
  template <class BeforeBlended>
  void drawBatches(const RenderFrame& frame, Part part, RenderStats& stats, BeforeBlended&& beforeBlended);
  // The ground shadows (count of them from firstInstance in the buffer) into alpha, the strongest at
  // each pixel, inside `area` (which starts from nothing); false, with nothing laid, when there is none.
  bool layShadows(const RenderFrame& frame, std::size_t firstInstance, std::size_t count, const ScreenRect& area,
                  RenderStats& stats);
  // The picture inside `area` pulled towards the shadow colour by its alpha, which ends opaque.
  void resolveShadows(const ScreenRect& area, RenderStats& stats);
  void drawUi(const RenderFrame& frame, RenderStats& stats);
  void bindInstances(std::size_t firstInstance);
  void copyRect(GLuint from, GLuint to, const ScreenRect& area, GLbitfield mask);
  void sweepCaches();
  void checkErrors(const char* where);
  // The errors of a frame, asked for once the GPU has run it (see draw()).
  void askForErrors();
  void answerErrors();

  const Api& gl_;
  bool ok_ = false;
  SampleCount sampleCount_;
  // Scene programs by shader kind and variant.
  std::map<std::pair<ShaderKind, ProgramVariant>, Program> programs_;
  Program uiProgram_;
  Program uiSingleProgram_;  // the UI program sampling one texture, for the quads drawn on their own
  Program shadowProgram_;
  Program shadowResolveProgram_;
  std::map<std::uint64_t, GpuMesh> meshes_;
  std::map<std::uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
  std::size_t uiIndexQuads_ = 0;
  RenderTarget multisampled_;
  RenderTarget plain_;  // the frame without multisampling, the resolve of a kept frame
  StillTarget still_;
  bool stillLayerOn_ = true;
  bool windowTakesDepth_ = true;  // the window's depth takes a copy of the still target's
  bool checkedWindowDepth_ = false;
  std::vector<std::size_t> batchBase_;
  bool windowHasAlpha_ = false;
  bool windowMultisampled_ = false;
  bool straightResolve_ = false;  // the window takes a resolve of our multisampled target
  bool checkedStraightResolve_ = false;
  bool keepNext_ = false;
  bool lastKept_ = false;
  bool warnedNoAlpha_ = false;
  double lastDraw_ = -1.0;
  std::vector<InstanceData> instances_;
  std::vector<float> uiVertices_;
  std::int64_t frames_ = 0;
  int uploads_ = 0;  // in the frame being drawn
  bool reportedError_ = false;
  GLsync errorFence_ = nullptr;  // after the commands of a frame whose errors are to be asked for
};

}  // namespace engine::gl
