/*
 * Keeps two glows built from one template, one for the cell under the held stack and one for a
 * pulsing cell, and works both out again every frame. Follow calls Refresh, which asks the drag
 * manager where a release would land, ages the pulse and passes slot, colour and strength to
 * Place, which shows or hides the glow's object. Pulse and StopPulse change the pulse's state and
 * call Refresh themselves, so the change does not wait for the routine; both do nothing until
 * onStart has built the glows.
 */
#include "game/drag/DropHighlight.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"

namespace tq::vorn::game {

namespace {

constexpr float kPi = 3.14159265f;
// The glow lies at the centre of its cell, a hair above the slot's surface.
constexpr float kGlowHeight = 0.012f;
// A pulse swells the glow a little beyond its cell.
constexpr float kPulseGrowth = 0.12f;

}  // namespace

Slot* DropHighlight::HoveredSlot() const { return hover_.slot.get(); }

Slot* DropHighlight::PulsingSlot() const { return pulse_.slot.get(); }

void DropHighlight::onStart() {
  DragManager* drag = dragManager.get();
  PICSTACK_FAIL_IF(!drag, &sceneObject(), "DropHighlight has no dragManager; set it in the scene");
  PICSTACK_FAIL_IF(!_glowTemplate.valid(), &sceneObject(), "DropHighlight has no _glowTemplate; set it in the scene");
  hover_ = MakeGlow("Drop Glow");
  pulse_ = MakeGlow("Cell Pulse");
  // A template with nothing to light leaves ready_ false and no listener or routine started, so
  // later calls to Pulse are ignored.
  if (hover_.parts.empty() || pulse_.parts.empty()) return;
  ready_ = true;

  const engine::Ref<DropHighlight> self(this);
  drag->OnRefused.add([self](Piece&) {
    // The stack is on its way back: its own cell pulses once it is there.
    if (DropHighlight* h = self.get()) h->Place(h->pulse_, nullptr, h->_pulseColor, 0.0f, 1.0f);
  });
  // The pulse goes to the cell whose id the piece carries, which need not be the slot it came back
  // to. With no board or no such cell, nothing pulses.
  drag->OnReturned.add([self](Piece& piece) {
    DropHighlight* h = self.get();
    if (!h) return;
    const DragManager* m = h->dragManager.get();
    const DragLevelManager* board = m ? m->dragLevelManager.get() : nullptr;
    if (Slot* own = board ? board->SlotOfId(piece.SlotId).get() : nullptr) h->Pulse(*own);
  });
  startRoutine(Follow());
}

DropHighlight::Glow DropHighlight::MakeGlow(const char* name) {
  engine::SceneObject& object = engine().scene().instantiate(_glowTemplate);
  object.setName(name);
  Glow glow;
  glow.object = &object;
  for (engine::MeshRenderer* renderer : object.getComponentsInChildren<engine::MeshRenderer>(true)) {
    // The alpha is read once, before Place writes any colour, so each frame scales the material's
    // starting alpha and not the last frame's result. Without a shared material the share is 1.
    const engine::Material* shared = renderer->sharedMaterial().get();
    glow.parts.push_back({renderer, shared ? shared->mainColor().a : 1.0f, renderer->sceneObject().name() == "Outline"});
  }
  PICSTACK_REPORT_IF(glow.parts.empty(), &object, "DropHighlight: the _glowTemplate has no MeshRenderer to light");
  object.setActive(false);
  return glow;
}

void DropHighlight::Pulse(Slot& slot) {
  if (!ready_) return;
  pulse_.slot = engine::Ref<Slot>(slot);
  pulseStart_ = engine().time().unscaledTime();
  Refresh();
}

void DropHighlight::StopPulse(const Slot& slot) {
  if (!ready_ || pulse_.slot.get() != &slot) return;
  pulse_.slot = nullptr;
  Refresh();
}

engine::Routine DropHighlight::Follow() {
  // Routines resume after the frame's per-frame steps, so the held stack has followed the finger
  // for this frame already and the glow is right in the frame it is drawn.
  for (;;) {
    Refresh();
    co_await engine::NextFrame{};
  }
}

void DropHighlight::Refresh() {
  const double now = engine().time().unscaledTime();

  Slot* under = nullptr;
  if (DragManager* drag = dragManager.get(); drag && drag->isTouching())
    if (Piece* held = drag->selectedPiece().get()) {
      const DragManager::DropTarget target = drag->DropTargetOf(*held);
      if (target.accepted) under = target.slot;
    }
  // The sine keeps the strength between 0.7 and 1.0, so the hover glow breathes but never goes out
  // while a drop would be taken.
  const float breath = 0.85f + 0.15f * std::sin(2.0f * kPi * static_cast<float>(now) / _breathSeconds);
  Place(hover_, under, _hoverColor, breath, 1.0f);

  Slot* pulsing = pulse_.slot.get();
  const float age = static_cast<float>(now - pulseStart_);
  if (pulsing && age < _pulseDuration) {
    // Each beat swells from nothing to full and back.
    const float beat = std::sin(kPi * static_cast<float>(_pulseBeats) * age / _pulseDuration);
    // Squaring turns the sine's negative half into a second swell. With 2 beats in 0.8 seconds,
    // the strength is 1 at 0.2, 0 at 0.4 and 1 again at 0.6, where the raw sine is -1.
    const float strength = beat * beat;
    Place(pulse_, pulsing, _pulseColor, strength, 1.0f + kPulseGrowth * strength, true);
  } else {
    // An expired pulse lets go of its slot, so PulsingSlot returns null from here on.
    pulse_.slot = nullptr;
    Place(pulse_, nullptr, _pulseColor, 0.0f, 1.0f);
  }
}

void DropHighlight::Place(Glow& glow, Slot* slot, engine::Color color, float strength, float scale, bool outlined) {
  engine::SceneObject* object = glow.object.get();
  if (!object) return;
  glow.slot = engine::Ref<Slot>(slot);
  if (!slot) {
    if (object->activeSelf()) object->setActive(false);
    return;
  }
  object->transform().setPosition(slot->CellCentre(kGlowHeight));
  object->transform().setLocalScale(glm::vec3(scale));
  for (const Part& part : glow.parts)
    if (engine::MeshRenderer* renderer = part.renderer.get()) {
      if (part.outline && renderer->sceneObject().activeSelf() != outlined) renderer->sceneObject().setActive(outlined);
      const engine::Color& own = part.outline ? _outlineColor : color;
      // Three factors make up the alpha: a colour alpha of 0.85 at strength 0.7 on a part with
      // share 0.5 gives about 0.3.
      renderer->material().setMainColor(own.withAlpha(own.a * strength * part.share));
    }
  // Switched on last, so the glow appears with its new position, size and colours already set.
  if (!object->activeSelf()) object->setActive(true);
}

}  // namespace tq::vorn::game
