/*
 * Answers the drag manager's pick-up, acceptance and refusal with a sound each, and the pick-up
 * with a haptic tick as well. onStart subscribes to the three events, and Play reads the Sound
 * setting through the drag manager's model on each call, so a changed setting counts from the next
 * sound on.
 */
#include "game/drag/DragFeedback.h"

#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/scene/scene_object.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void DragFeedback::onStart() {
  DragManager* drag = dragManager.get();
  PICSTACK_FAIL_IF(!drag, &sceneObject(), "DragFeedback has no dragManager; set it in the scene");
  // Only the sounds need the source, and Play tests for it, so the haptic tick works without one.
  PICSTACK_REPORT_IF(!audioSource, &sceneObject(), "DragFeedback has no audioSource; set it in the scene");

  const engine::Ref<DragFeedback> self(this);
  drag->OnPickedUp.add([self](Piece&) {
    DragFeedback* f = self.get();
    if (!f) return;
    f->Play(f->pickUpSound, f->_pickUpVolume);
    const DragManager* m = f->dragManager.get();
    if (!m || m->isDemonstrating()) return;
    const GameModel* model = m->gameModel().get();
    if (model && model->Haptic() == 1) f->engine().haptics().play(f->_pickUpHaptic);
  });
  drag->OnAccepted.add([self](Piece&, Slot&) {
    if (const DragFeedback* f = self.get()) f->Play(f->landSound, f->_landVolume);
  });
  drag->OnRefused.add([self](Piece&) {
    if (const DragFeedback* f = self.get()) f->Play(f->refuseSound, f->_refuseVolume);
  });
}

void DragFeedback::Play(const engine::AudioClip& clip, float volume) const {
  const DragManager* drag = dragManager.get();
  const GameModel* model = drag ? drag->gameModel().get() : nullptr;
  // Without a drag manager or a model there is no setting to read, and that counts as sound off.
  if (!model || model->Sound() != 1) return;
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(clip, volume);
}

}  // namespace tq::vorn::game
