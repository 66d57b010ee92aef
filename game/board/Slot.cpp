/*
 * Plays a slot's answer to a settled stack as a chain of two tweens: a delayed call, then the
 * growth of a plane made from a template, whose completion spawns particles, plays a pop and
 * removes the plane. Both tweens carry the same id, so one kill by that id stops the chain at
 * either stage. The callbacks look the slot, plane and audio source up again when they run, since
 * each may be destroyed in the meantime.
 */
#include "game/board/Slot.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/board/Piece.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

namespace {

// The plane sits at the cell's centre, just above the slot's surface.
constexpr float kPlaneHeight = 0.01f;
// A piece of type 9 gives a plane of scale 9 / 18 = 0.5, one of type 1 about 0.056.
constexpr float kScalePerType = 1.0f / 18.0f;

}  // namespace

glm::vec3 Slot::CellCentre(float height) const { return transform().position() + CellCentreOffset(height); }

engine::InstanceId Slot::NeonPlaneTweenId() const { return sceneObject().instanceId(); }

void Slot::CreateNeonPlane(const std::vector<engine::Ref<Piece>>& pieces, float _moveNeoPlaneDuration, bool reverse,
                           engine::Ref<engine::AudioSource> audioSource, const engine::AudioClip& pop1Sound,
                           const engine::AudioClip& pop2Sound, std::shared_ptr<GameModel> _gameModel, float delay,
                           bool isEnd) {
  // The callback takes the first and last piece without asking again, so an empty stack is turned
  // away before anything is scheduled.
  PICSTACK_FAIL_IF(pieces.empty(), &sceneObject(),
                   "Slot.CreateNeonPlane needs the stack's pieces, parent first; it was given none");
  const engine::Ref<Slot> self(this);
  const engine::InstanceId id = NeonPlaneTweenId();
  engine::Engine& eng = engine();
  // Runs after this call has returned, so it keeps its own copies of the pieces and clips that
  // were passed by reference.
  auto fire = [self, id, &eng, pieces, _moveNeoPlaneDuration, reverse, audioSource, pop1Sound, pop2Sound, _gameModel,
               isEnd]() {
    Slot* slot = self.get();
    if (!slot) return;
    // Only the two ends of the stack set the plane's scale; the pieces between them just count
    // towards the duration.
    Piece* first = pieces.front().get();
    Piece* last = pieces.back().get();
    PICSTACK_FAIL_IF(!first || !last, &slot->sceneObject(),
                     "Slot.CreateNeonPlane: a piece of the stack was destroyed before its neon plane started");
    // Every slot is made from the same template and every landing asks for a plane: told once.
    PICSTACK_FAIL_IF_ONCE(!slot->_neonPlaneTemplate.valid(), &slot->sceneObject(),
                          "Slot has no _neonPlaneTemplate; set it in the slot template");
    const glm::vec3 at = slot->CellCentre(kPlaneHeight);
    engine::SceneObject& planeObject = eng.scene().instantiate(slot->_neonPlaneTemplate, at, glm::quat(1, 0, 0, 0));
    const engine::Ref<engine::SceneObject> plane(planeObject);
    // With a first piece of type 2 and a last of type 5 the plane starts at 2 / 18 = 0.111 and
    // ends at 5 / 18 = 0.278; three pieces at 0.1 s each make that take 0.3 s.
    planeObject.transform().setLocalScale(glm::vec3(kScalePerType * static_cast<float>(first->segmentType)));
    const float endScale = kScalePerType * static_cast<float>(last->segmentType);
    const float duration = _moveNeoPlaneDuration * static_cast<float>(pieces.size());

    slot->myTween =
        engine::tween::scaleTo(planeObject.transform(), endScale, duration)
            .setEase(engine::Ease::InQuad)
            .setId(id)
            .onComplete([self, at, &eng, reverse, audioSource, pop1Sound, pop2Sound, _gameModel, isEnd, plane]() {
              // A slot destroyed during the growth costs only the particles: the pop still plays
              // and the plane still goes.
              Slot* s = self.get();
              const engine::ObjectTemplate* particles = nullptr;
              if (s) particles = isEnd ? &s->_neonPlaneParticlesTemplateEnd : &s->_neonPlaneParticlesTemplate;
              const bool missing = s && !particles->valid();
              PICSTACK_REPORT_IF_ONCE(missing && isEnd, &s->sceneObject(),
                                      "Slot has no _neonPlaneParticlesTemplateEnd; set it in the slot template");
              PICSTACK_REPORT_IF_ONCE(missing && !isEnd, &s->sceneObject(),
                                      "Slot has no _neonPlaneParticlesTemplate; set it in the slot template");
              if (particles && particles->valid()) eng.scene().instantiate(*particles, at, glm::quat(1, 0, 0, 0));
              if (_gameModel && _gameModel->Sound() == 1) {
                engine::AudioSource* source = audioSource.get();
                if (!PICSTACK_REPORT_IF_ONCE(!source, nullptr,
                                             "Slot.CreateNeonPlane: no audio source to play the pop on; set the drag "
                                             "manager's audioSource in the scene"))
                  source->playOneShot(reverse ? pop1Sound : pop2Sound, 1.0f);
              }
              if (engine::SceneObject* p = plane.get()) p->destroy();
            })
            .onKill([plane]() {
              // A growth cut short leaves its plane to be removed here; one already marked for
              // destruction is left alone.
              engine::SceneObject* p = plane.get();
              if (p && !p->destroyPending()) p->destroy();
            });
  };
  // Only this wait is set to unscaled time. Once it fires, the scale tween takes its place in
  // myTween under the same id.
  myTween = engine::tween::delayedCall(eng, delay, std::move(fire)).setUnscaledTime().setId(id);
}

}  // namespace tq::vorn::game
