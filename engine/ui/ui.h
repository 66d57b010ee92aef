#pragma once
// Ui: the engine's UI service. It keeps the enabled canvases, runs the UI's share of each frame's
// pointer events before the game sees them (hit test from the topmost element down, presses,
// releases, clicks), answers whether a screen point is over the UI, builds the draw list, and holds
// the default fonts.

#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "engine/scene/ref.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Canvas;
class Engine;
class Font;
class Graphic;
class Selectable;

class Ui {
 public:
  explicit Ui(Engine& engine);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // The frame's UI input step: lays the canvases out, then hands the pointer events to the controls
  // under them. Runs before the game's input, on the pointer tracker's well-formed events (a finger's
  // down, its moves, then one up or cancel).
  void processPointers(const std::vector<PointerEvent>& events);

  // The topmost raycast-target graphic at a screen point (active, enabled, on an enabled canvas),
  // or null.
  Graphic* raycast(glm::vec2 screen) const;
  // Whether a screen point is over a raycast target: a finger going down there belongs to the UI.
  // A down of this frame at that point is answered as it was when the UI processed it.
  bool isOverUi(glm::vec2 screen) const;
  // Whether the finger's current press went down over the UI (until it comes up).
  bool fingerOwnedByUi(int finger) const;

  // Lays the canvases out and writes every visible element's quads, back to front.
  void buildDrawList(UiDrawList& out);

  // The enabled canvases, back to front (by sort order, then by when they were enabled).
  std::vector<Canvas*> canvases() const;
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  // The default fonts, loaded from fonts/ in the data folder on first use; null (with one error
  // logged) when missing.
  std::shared_ptr<Font> defaultFont();
  std::shared_ptr<Font> defaultBoldFont();

 private:
  struct Element {
    Graphic* graphic;
    glm::mat4 localToScreen;
  };
  struct Press {
    Ref<Selectable> target;
    bool overUi = false;
    glm::vec2 pressPosition{0.0f};
  };
  // Every element of every canvas in draw order.
  std::vector<Element> collectElements() const;
  void layoutCanvases();
  Selectable* selectableFor(Graphic* hit) const;
  void pointerDown(const PointerEvent& e);
  void pointerMove(const PointerEvent& e);
  void pointerUp(const PointerEvent& e, bool cancelled);
  std::shared_ptr<Font> loadDefault(const char* file, std::shared_ptr<Font>& slot, bool& tried);

  struct Down {
    glm::vec2 position;
    bool overUi;
  };

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  // This frame's downs and whether each hit the UI: asked about later in the frame, the answer must
  // not change because a click listener hid the control meanwhile.
  std::vector<Down> downsThisFrame_;
  std::map<int, Press> presses_;
  std::shared_ptr<Font> regular_;
  std::shared_ptr<Font> bold_;
  bool triedRegular_ = false;
  bool triedBold_ = false;
};

}  // namespace engine
