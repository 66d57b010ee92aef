#pragma once
// RenderFrame: everything one frame draws, gathered from the scene without GL: the camera, the
// instanced batches of the 3D scene in draw order, and the UI's quads. The engine builds one every
// frame and hands it to the backend; the GL renderer (backend/gl) only executes it, so batching is
// decided (and tested, headless) here.
//
// How the "lit" shader maps "_BaseMap" (the picture): kCellPixels pixels of the picture cover one cell,
// and v runs up the picture along +z.
//   - "_TextureOffset" set (pieces): uv = offset + local xz x kCellPixels / "_ImageRatio", from the
//     mesh's own coordinates, so a piece shows its own cell wherever it stands or is carried;
//   - only "_ImageRatio" set (board slots, border cubes, filler cubes): uv = world xz x kCellPixels /
//     "_ImageRatio", so the board shows the picture in place and a ratio of (128, 128) repeats a
//     picture once per cell;
//   - neither: the mesh's own uvs.
// Side faces sample just inside their top edge, so walls carry the colour of the cell above them.
//
// Contact shadows: every renderer whose mesh drops a shadow adds one soft square on the ground under its
// footprint (RenderFrame::shadows). The GL side keeps the darkest shadow at each pixel, so the pieces
// of one stack never darken the ground twice.
//
// Drawing what changes: the builder tells whether a frame shows just what the frame before it showed
// (atRest: a backend then presents nothing new), and which of it has stood still for a while (the
// still layer: the first stillInstances instances of each batch, the first stillShadows shadows, and
// the UI when stillUi is set). A backend may draw the still layer once into a target of its own
// and, while stillScene and stillUi stay the same, draw a frame as that target and then again only
// where the rest can touch the screen (movingArea). Drawn either way, the picture is the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/screen_rect.h"
#include "engine/render/shader_kind.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class AppData;
class DrawCollector;
class Engine;
class StillLayer;

constexpr float kCellPixels = 128.0f;
// Towards the scene's light: from the upper left, a little in front of the board.
glm::vec3 lightDirection();
// Textures one batch (and one UI draw) can bind at once; more start a new batch.
constexpr int kMaxBatchTextures = 8;

enum class BlendMode { Opaque, Alpha, Additive };

// How "lit" instances find their picture coordinates (InstanceData::params.w).
enum class PictureMapping { World = 0, Object = 1, MeshUv = 2 };

// One drawn instance. map: for lit, (offset.x, offset.y, scale.x, scale.y) of the picture mapping;
// for sprites and particles, the uv rectangle (u left, v bottom, u right, v top) in GL's texture space.
// params: (form inner, form outer, texture slot in the batch, picture mapping).
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 map{0.0f};
  glm::vec4 params{0.0f};
};

struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  ShaderKind shader = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  int sortingOrder = 0;
  std::vector<std::shared_ptr<Texture>> textures;  // a null entry is plain white
  std::vector<InstanceData> instances;
  // Distance along the camera's forward of the nearest instance (opaque batches) or the farthest one
  // (blended batches): what the batches are ordered by.
  float depth = 0.0f;
  // How many of the instances, the first ones, are the still layer's (only opaque batches have any).
  std::size_t stillInstances = 0;
};

// A run of consecutive UI quads drawn in one call, with the textures it binds.
struct UiDrawGroup {
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<int> quadSlots;  // the texture slot of each quad of the run
};

struct RenderFrame {
  glm::ivec2 screenSize{1, 1};
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
  Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  // In draw order: opaque (by sorting order, then near to far), then transparent and additive (by
  // sorting order, then far to near).
  std::vector<DrawBatch> batches;
  // Ground shadows, drawn between the opaque and the blended batches. model: the shadow's square on the
  // ground (the tile mesh), color.a: its strength, params.x: the footprint's share of the square,
  // params.y: the share of a ring's hole (0 for a solid footprint).
  std::vector<InstanceData> shadows;
  UiDrawList ui;
  std::vector<UiDrawGroup> uiGroups;
  // Textures to put on the GPU before this frame draws, whether it draws them or not (Renderers::preload).
  std::vector<std::shared_ptr<Texture>> preloads;
  // The files of the data folder this frame's textures come from that are still on their way
  // (AppData::incoming), by their names there. A backend whose files can be on their way (the
  // browser's) shows nothing of such a frame, and its app runs no further frames until they are in.
  std::vector<std::string> waitingFor;

  // Nothing on screen changed since the last frame built: the same camera, screen, draws, shadows and UI.
  bool atRest = false;
  // What the still layer holds: the same number, the same picture. 0: there is no still layer.
  std::uint64_t stillScene = 0;
  // The layer this one was made from (0: none), and where on screen the two differ: a target that
  // holds stillFrom is drawn again only there to hold stillScene.
  std::uint64_t stillFrom = 0;
  std::vector<ScreenRect> stillChanged;
  // The UI drawn into the still layer, named the same way; 0: the UI is drawn over it every frame.
  std::uint64_t stillUi = 0;
  // The shadows of the still layer: the first of `shadows`.
  std::size_t stillShadows = 0;
  // Where what is drawn outside the still layer (the UI aside), its shadows included, can touch the
  // screen; empty without a still layer.
  ScreenRect movingArea;

  void clear();
  // The draw calls executing this frame costs.
  // (The shadows take two: one to lay them down, one to darken the picture under them.)
  int drawCallCount() const { return static_cast<int>(batches.size() + uiGroups.size() + (shadows.empty() ? 0 : 2)); }
  std::size_t instanceCount() const;
};

// Gathers the scene's part of the frame: the main camera and the batches of every renderer that is
// active and enabled, sorted into the still layer or not. The UI's quads are added by the engine,
// whose UI service sits above rendering; finish() then judges the whole frame (RenderFrame::atRest,
// stillUi). One builder makes one engine's frames, one after another.
class FrameBuilder {
 public:
  FrameBuilder();
  ~FrameBuilder();
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;
  void build(Engine& engine, RenderFrame& out);
  // Once the frame's UI is in.
  void finish(RenderFrame& frame);

 private:
  bool warnedNoCamera_ = false;
  std::vector<std::string> warnedShaders_;
  std::unique_ptr<DrawCollector> collector_;  // kept from frame to frame with its buffers
  std::unique_ptr<StillLayer> still_;
  std::vector<char> stillFlags_;
};

// The names of the files on their way (AppData::coming) that the frame's textures come from.
std::vector<std::string> filesOnTheirWay(const RenderFrame& frame, const AppData& appData);
// Splits the UI's quads, in order, into runs of at most kMaxBatchTextures textures.
std::vector<UiDrawGroup> groupUiQuads(const UiDrawList& list);
// The soft round dot particles draw with when their material has no texture.
std::shared_ptr<Texture> softDotTexture();

}  // namespace engine
