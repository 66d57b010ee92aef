#pragma once
// DropHighlight: shows a player where a held stack may go. While a stack is held, the slot under it
// glows softly when a release there would be taken (the drag manager's own drop query decides) and
// nothing glows anywhere else; after a refused drop, the stack's own cell pulses once the stack is
// back on its slot, so that a miss teaches where it belongs. It listens to the drag manager's
// moments and reads the board; it changes neither.

#include <vector>

#include "engine/core/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object_template.h"
#include "engine/scene/ref.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace tq::vorn::game {

class DragManager;
class Piece;
class Slot;

class DropHighlight : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragManager> dragManager;
  // A glow over one cell, centred on its object and one cell wide at scale 1. The highlight gives
  // every MeshRenderer in it the glow's colour; each keeps its shared material's alpha as its share
  // of the glow's strength (a bright edge, a fainter fill). A renderer on an object named "Outline"
  // takes _outlineColor instead, in a cell's pulse only: a dark frame that keeps the pulse of a miss
  // plain on light pictures, where a bright edge alone washes out.
  engine::ObjectTemplate _glowTemplate;

  // Tunables (the scene may store other values).
  engine::Color _hoverColor{0.62f, 1.0f, 0.86f, 0.85f};
  engine::Color _pulseColor{1.0f, 0.86f, 0.42f, 1.0f};
  engine::Color _outlineColor{0.04f, 0.06f, 0.16f, 0.8f};
  float _breathSeconds = 1.1f;   // one slow swell of the hover glow
  float _pulseDuration = 0.8f;   // seconds of a cell's pulse
  int _pulseBeats = 2;           // swells within a pulse

  // The slot glowing under the held stack now, or null.
  Slot* HoveredSlot() const;
  // The cell pulsing now, or null.
  Slot* PulsingSlot() const;
  // The two glows' objects (shown only while they glow).
  engine::SceneObject* HoverGlow() const { return hover_.object.get(); }
  engine::SceneObject* PulseGlow() const { return pulse_.object.get(); }
  // Pulses a cell now (a refused stack's own cell; the idle hint's target), replacing a pulse that runs.
  void Pulse(Slot& slot);
  // Ends the pulse at once if `slot` is the cell pulsing; another cell's pulse runs on.
  void StopPulse(const Slot& slot);

 protected:
  void onStart() override;

 private:
  struct Part {
    engine::Ref<engine::MeshRenderer> renderer;
    float share = 1.0f;
    bool outline = false;
  };
  struct Glow {
    engine::Ref<engine::SceneObject> object;
    std::vector<Part> parts;
    engine::Ref<Slot> slot;
  };

  engine::Routine Follow();
  void Refresh();
  Glow MakeGlow(const char* name);
  // Shows the glow over the slot's cell in the colour at a strength from 0 to 1, at a size, with or
  // without its outline, or hides it for a null slot.
  void Place(Glow& glow, Slot* slot, engine::Color color, float strength, float scale, bool outlined = false);

  Glow hover_;
  Glow pulse_;
  double pulseStart_ = 0.0;
  bool ready_ = false;
};

}  // namespace tq::vorn::game
