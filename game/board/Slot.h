#pragma once
// Slot: a cell a stack can stand on: a board slot (an interior cell, SlotId = row x columns + column)
// or a spawn slot in front of the board (SlotId -1). It answers a stack settling on it with a growing
// neon plane, particles and a pop sound.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object_template.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioSource;
class BoxCollider;
class MeshRenderer;
}  // namespace engine

namespace tq::vorn::game {

class GameModel;
class Piece;

// A cell is a unit square of the board; its slot, and every piece on it, stands on its corner with
// the smallest x and z. From that corner to the middle of the cell, `height` above its surface:
// everything centred on a cell (a pop-in's pivot, the neon plane, a glow, the drop ray, a hand that
// points at it, the colliders) is placed by it.
constexpr glm::vec3 CellCentreOffset(float height = 0.0f) { return {0.5f, height, 0.5f}; }

class Slot : public engine::Component {
 public:
  // Struck by the drop ray (the slot's object is on layer 8).
  engine::Ref<engine::BoxCollider> _collider;
  // The parent piece standing here, if any.
  engine::Ref<Piece> piece;
  engine::ObjectTemplate _neonPlaneTemplate;
  // Particles when a plane finishes without / with completing the cell.
  engine::ObjectTemplate _neonPlaneParticlesTemplate;
  engine::ObjectTemplate _neonPlaneParticlesTemplateEnd;
  // The visible tile; receives the picture.
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  // The latest neon-plane delayed call or scale tween; both carry this slot's transform id.
  engine::Tween myTween;
  int SlotId = 0;

  // The tween id of this slot's neon plane (the instance id of the slot's transform, an integer):
  // engine.tweens().killId(slot.NeonPlaneTweenId()) stops a pending or growing plane.
  engine::InstanceId NeonPlaneTweenId() const;

  // The middle of the slot's cell in the world, `height` above its surface.
  glm::vec3 CellCentre(float height = 0.0f) const;

  // After delay seconds (unscaled), a neon plane at the cell's centre grows from the first piece's
  // type / 18 to the last piece's type / 18 over duration x pieces; then particles (the end kind when
  // isEnd), the pop sound when Sound is 1 (pop1 when reverse, else pop2), and the plane goes.
  // Killing the tweens of this slot's transform id stops it; a killed plane is destroyed silently.
  void CreateNeonPlane(const std::vector<engine::Ref<Piece>>& pieces, float _moveNeoPlaneDuration, bool reverse,
                       engine::Ref<engine::AudioSource> audioSource, const engine::AudioClip& pop1Sound,
                       const engine::AudioClip& pop2Sound, std::shared_ptr<GameModel> _gameModel, float delay,
                       bool isEnd);
};

}  // namespace tq::vorn::game
