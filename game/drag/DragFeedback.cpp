/*
 * Subscribes once to the drag manager's moments and answers each with a sound, a haptic tick or a
 * shake. The game model is reached through the manager at each moment, so the stored settings
 * count as they stand then. At most one stack shakes at a time: shake_ holds the tween and
 * shaking_ the parent piece it belongs to.
 */
#include "game/drag/DragFeedback.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/DragTutorial.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void DragFeedback::onStart() {
  DragManager* drag = dragManager.get();
  PICSTACK_FAIL_IF(!drag, &sceneObject(), "DragFeedback has no dragManager; set it in the scene");
  PICSTACK_REPORT_IF(!audioSource, &sceneObject(), "DragFeedback has no audioSource; set it in the scene");

  const engine::Ref<DragFeedback> self(this);
  drag->OnPickedUp.add([self](Piece& piece) {
    DragFeedback* f = self.get();
    if (!f) return;
    // Only a pick-up of the shaking stack itself ends the shake; taking another stack lets it run
    // out.
    if (f->shaking_.get() == &piece) f->shake_.kill(false);
    f->Play(f->pickUpSound, f->_pickUpVolume);
    const DragManager* m = f->dragManager.get();
    const DragTutorial* tutorial = f->tutorial.get();
    if (!m || (tutorial && tutorial->isDemonstrating())) return;
    const GameModel* model = m->gameModel().get();
    if (model && model->Haptic() == 1) f->engine().haptics().play(f->_pickUpHaptic);
  });
  // This moment comes at the release, when the flight to the slot starts, not when the stack has
  // landed.
  drag->OnAccepted.add([self](Piece&, Slot&) {
    if (const DragFeedback* f = self.get()) f->Play(f->landSound, f->_landVolume);
  });
  drag->OnRefused.add([self](Piece&) {
    if (const DragFeedback* f = self.get()) f->Play(f->refuseSound, f->_refuseVolume);
  });
  drag->OnReturned.add([self](Piece& piece) {
    if (DragFeedback* f = self.get()) f->ShakeHome(piece);
  });
}

void DragFeedback::ShakeHome(Piece& parent) {
  // The old shake takes back its offset as it is killed, so a stack sent home twice does not creep
  // sideways.
  shake_.kill(false);
  std::vector<engine::Ref<Piece>> stack = parent.GetPieces(std::vector<engine::Ref<Piece>>{});
  // GetPieces gives the contained pieces without their parent, which has to shake too.
  stack.insert(stack.begin(), engine::Ref<Piece>(parent));
  // Moves the pieces by the change of the offset, so that whatever else moves them is kept.
  auto applied = std::make_shared<float>(0.0f);
  // Offsets of 0.05 and then 0.02 move the pieces by +0.05 and then -0.03. The applied value is
  // shared because the tween's setter and its onKill hold separate copies of this function.
  const auto offsetTo = [stack, applied](float offset) {
    const glm::vec3 step(offset - *applied, 0.0f, 0.0f);
    *applied = offset;
    for (const engine::Ref<Piece>& entry : stack)
      if (Piece* p = entry.get()) p->transform().setPosition(p->transform().position() + step);
  };
  const float distance = _missShakeDistance;
  const float cycles = static_cast<float>(_missShakeCycles);
  shaking_ = engine::Ref<Piece>(parent);
  shake_ = engine::tween::to(
               *this, [] { return 0.0f; },
               [offsetTo, distance, cycles](float t) {
                 // With a distance of 0.08 and 3 cycles, the first peak, at t = 1/12, is 0.08 x
                 // 11/12 = 0.073; the factor 1 - t brings the offset to zero at the end.
                 offsetTo(distance * std::sin(2.0f * 3.14159265f * cycles * t) * (1.0f - t));
               },
               1.0f, _missShakeSeconds)
               .setEase(engine::Ease::Linear)
               .onKill([offsetTo] { offsetTo(0.0f); });
}

void DragFeedback::Play(const engine::AudioClip& clip, float volume) const {
  const DragManager* drag = dragManager.get();
  const GameModel* model = drag ? drag->gameModel().get() : nullptr;
  if (!model || model->Sound() != 1) return;
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(clip, volume);
}

}  // namespace tq::vorn::game
