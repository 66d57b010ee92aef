#pragma once
// StillLayer: decides, frame by frame, what of the picture has stood still long enough to be drawn
// once into a target of its own and reused (the still layer), and whether a frame shows anything new
// at all. It knows nothing of tweens, routines or fingers: it compares what each renderer draws (its
// draws and shadows, to the last bit) with what it drew the frame before, and the camera, the screen
// and the UI likewise, so whatever moved something on screen, the frame says so.
//
// The layer is made of the opaque renderers that drew the same for kSettleFrames frames running. It
// holds while each of them draws exactly as when it was taken in; the first that changes, goes or is
// hidden has the layer made again, without it (and with those that settled since). A layer made
// again says where on screen it differs from the one before (RenderFrame::stillChanged), so that a
// target holding the old one is drawn again only there. Renderers that settled outside the layer are
// taken in once it has lasted kPromoteFrames, and the UI once it has not changed for as long. A moving
// camera leaves no layer at all: the layer is a picture of the screen.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_collector.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen_rect.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Renderer;

class StillLayer {
 public:
  static constexpr int kSettleFrames = 2;
  static constexpr int kPromoteFrames = 30;
  // Past this many changed places, the layer is drawn again whole.
  static constexpr std::size_t kMaxChanged = 8;

  // Marks which contributions of this frame draw in the layer (`still`, one flag each) and sets the
  // frame's stillScene, stillFrom and stillChanged; the frame's camera, screen and clear colour are set.
  void sortScene(const DrawCollector& collector, RenderFrame& frame, std::vector<char>& still);
  // The same for a frame without a scene (no camera: only the UI is drawn).
  void sortNoScene(RenderFrame& frame);
  // Once the UI is in the frame: sets stillUi and atRest.
  void sortUi(RenderFrame& frame);

 private:
  struct Track {
    const Renderer* renderer = nullptr;
    int stableFrames = 0;        // frames it drew the same as the frame before, running
    std::uint64_t layer = 0;     // the layer it was taken into (and has drawn the same in since)
    ScreenRect layerRect;        // where it drew then, its shadows included
  };
  // The camera and screen a frame is seen through.
  struct View {
    bool hasCamera = false;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 forward{0.0f};
    Color clear;
    glm::ivec2 screen{0};
    bool operator==(const View&) const = default;
  };
  // Index into previous_ of the renderer's track last frame, or npos when it did not draw then.
  std::size_t previousOf(const Renderer* renderer, std::size_t index);
  void remake(const DrawCollector& collector, RenderFrame& frame);

  std::vector<Track> tracks_;    // one per contribution of this frame
  std::vector<Track> previous_;  // last frame's
  std::vector<char> previousSeen_;
  std::unordered_map<const Renderer*, std::size_t> previousIndex_;  // made when the order changed
  bool previousIndexed_ = false;
  std::vector<char> same_;  // per contribution: it drew the same as the frame before
  std::uint64_t lastVersion_ = 0;
  std::uint64_t scene_ = 0;  // the layer now, or 0
  View sceneView_;           // the view it was made under
  std::uint64_t ui_ = 0;
  std::size_t members_ = 0;
  bool remade_ = false;
  int framesSinceRemade_ = 0;
  View view_;
  int viewStable_ = 0;
  UiDrawList lastUi_;
  int uiStable_ = 0;
  bool sceneSame_ = false;  // this frame's scene draws what the last one's did
  bool hadFrame_ = false;
};

}  // namespace engine
