/*
 * Turns a tree of UI objects into one ordered element list and uses it for both drawing and hit
 * testing, so what is seen on top is what is hit. Each pointer batch and each draw first refreshes
 * the canvases, then walks them from their transforms down, multiplying matrices. A down stores a
 * press per finger; later moves and ups look that press up to reach the control that was first
 * hit. The down results also answer the input system's hit test, so processPointers must run
 * before the game's input asks.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <functional>

#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

}  // namespace

Ui::Ui(Engine& engine) : engine_(engine) {
  // The UI takes its pointer events before the game: a finger that goes down on it selects nothing.
  engine_.input().setUiHitTest([this](glm::vec2 screen) { return isOverUi(screen); });
}

// The installed callback captures this object, so it is taken out before the object goes.
Ui::~Ui() { engine_.input().setUiHitTest(nullptr); }

void Ui::addCanvas(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_)
    if (c.sameTarget(&canvas)) return;
  canvases_.emplace_back(&canvas);
}

void Ui::removeCanvas(Canvas& canvas) {
  // References whose canvas is already gone are swept out in the same pass.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&canvas](const Ref<Canvas>& c) { return c.sameTarget(&canvas) || !c; }),
                  canvases_.end());
}

std::vector<Canvas*> Ui::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_)
    if (Canvas* canvas = c.get(); canvas && canvas->isActiveAndEnabled()) out.push_back(canvas);
  // Stability keeps the enabling order among equal sort orders: A, B, C with orders 1, 0, 1 come
  // out as B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  return out;
}

void Ui::layoutCanvases() {
  for (Canvas* c : canvases()) c->refresh();
}

// Depth-first with a parent listed before its children and siblings in order, so later entries
// draw over earlier ones.
std::vector<Ui::Element> Ui::collectElements() const {
  std::vector<Element> out;
  const std::function<void(const Transform&, const glm::mat4&)> visit = [&](const Transform& node,
                                                                             const glm::mat4& parentToScreen) {
    for (const Transform* child : node.children()) {
      const SceneObject& o = child->sceneObject();
      // Skips the whole subtree, whereas a disabled Graphic below drops only itself and its
      // children are still visited.
      if (!o.activeSelf() || o.destroyPending()) continue;
      const glm::mat4 m = parentToScreen * uiLocalMatrix(o);
      if (o.getComponent<RectTransform>())
        for (Graphic* g : o.getComponents<Graphic>())
          if (g->isActiveAndEnabled()) out.push_back({g, m});
      visit(*child, m);
    }
  };
  for (const Canvas* c : canvases()) visit(c->transform(), c->localToScreen());
  return out;
}

Graphic* Ui::raycast(glm::vec2 screen) const {
  const std::vector<Element> elements = collectElements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->graphic->raycastTarget()) continue;
    const auto local = screenToLocal(it->localToScreen, screen);
    // rectTransform() is not checked because collectElements lists only graphics whose object has
    // a RectTransform.
    if (local && it->graphic->rectTransform()->localRect().contains(*local)) return it->graphic;
  }
  return nullptr;
}

bool Ui::isOverUi(glm::vec2 screen) const {
  for (const Down& d : downsThisFrame_)
    if (d.position == screen) return d.overUi;
  return raycast(screen) != nullptr;
}

bool Ui::fingerOwnedByUi(int finger) const {
  const auto it = presses_.find(finger);
  return it != presses_.end() && it->second.overUi;
}

// A disabled control is passed over and the climb goes on, but a non-interactable one is still
// returned. The Canvas object itself is examined before the climb stops there.
Selectable* Ui::selectableFor(Graphic* hit) const {
  if (!hit) return nullptr;
  // The control is the hit graphic's own or that of the nearest ancestor (a button's label).
  for (const Transform* t = &hit->transform(); t; t = t->parent()) {
    const SceneObject& o = t->sceneObject();
    if (auto* s = o.getComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    if (o.getComponent<Canvas>()) break;
  }
  return nullptr;
}

void Ui::processPointers(const std::vector<PointerEvent>& events) {
  downsThisFrame_.clear();
  layoutCanvases();
  for (const PointerEvent& e : events) {
    switch (e.type) {
      case PointerEvent::Type::Down:
        pointerDown(e);
        break;
      case PointerEvent::Type::Move:
        pointerMove(e);
        break;
      case PointerEvent::Type::Up:
        pointerUp(e, false);
        break;
      case PointerEvent::Type::Cancel:
        pointerUp(e, true);
        break;
    }
  }
}

void Ui::pointerDown(const PointerEvent& e) {
  Graphic* hit = raycast(e.position);
  downsThisFrame_.push_back({e.position, hit != nullptr});
  Press press;
  press.overUi = hit != nullptr;
  press.pressPosition = e.position;
  Selectable* target = selectableFor(hit);
  press.target = target;
  // Stored before the handler runs, and also when nothing was hit, so fingerOwnedByUi can answer
  // for the finger.
  presses_[e.finger] = press;
  if (target) target->onPointerDown({e.finger, e.position, e.position});
}

void Ui::pointerMove(const PointerEvent& e) {
  const auto it = presses_.find(e.finger);
  if (it == presses_.end()) return;
  Selectable* target = it->second.target.get();
  if (!target || !target->isHeld()) return;
  // Compares controls, not graphics, so sliding from a button's label to its background still
  // counts as inside.
  target->setPointerInside(selectableFor(raycast(e.position)) == target);
}

void Ui::pointerUp(const PointerEvent& e, bool cancelled) {
  const auto it = presses_.find(e.finger);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so the finger is already released when the
  // callbacks execute.
  const Press press = it->second;
  presses_.erase(it);
  Selectable* target = press.target.get();
  if (!target) return;
  const UiPointer pointer{e.finger, e.position, press.pressPosition};
  // Read before onPointerUp, which may change the held state that the click decision depends on.
  const bool held = target->isHeld();
  target->onPointerUp(pointer);
  if (cancelled || !held) return;
  // The up handler may have destroyed or disabled the control; a click needs it still there.
  if (press.target.get() && selectableFor(raycast(e.position)) == target) target->onPointerClick(pointer);
}

void Ui::buildDrawList(UiDrawList& out) {
  out.clear();
  layoutCanvases();
  for (const Element& e : collectElements()) e.graphic->populate(out, e.localToScreen);
}

std::shared_ptr<Font> Ui::defaultFont() { return loadDefault(kRegularFont, regular_, triedRegular_); }

std::shared_ptr<Font> Ui::defaultBoldFont() { return loadDefault(kBoldFont, bold_, triedBold_); }

std::shared_ptr<Font> Ui::loadDefault(const char* file, std::shared_ptr<Font>& slot, bool& tried) {
  if (!tried) {
    // Set before the load, so a failure is logged once and later calls return the null slot
    // without touching the disk.
    tried = true;
    slot = Font::load(engine_.appData().dataPath() / "fonts" / file);
    if (!slot) log::error(std::string("the UI's default font fonts/") + file + " is missing from the data folder; text is not drawn");
  }
  return slot;
}

}  // namespace engine
