#pragma once
// DragFeedback: the instant answers to a finger on the stacks, in the frame of the touch: a light
// sound and a light haptic tick when a stack is picked up; when it is let go, a soft sound if the slot
// under it takes it (the stack is set down there within its 0.2 s flight) and a short distinct one if
// it is refused. Sounds play only while the stored Sound is exactly 1 and the tick only while Haptic
// is, as every sound and haptic of the game. The tutorial's demonstration plays the sounds but no
// tick: nobody is touching the phone then. A refused stack, back home, shakes its head: a short,
// dying side-to-side shake of the whole stack, so that a miss reads as one.

#include "engine/audio/audio_clip.h"
#include "engine/haptics/haptics_device.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioSource;
}

namespace tq::vorn::game {

class DragManager;
class DragTutorial;
class Piece;

class DragFeedback : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragManager> dragManager;  // its moments, and the game model it was given
  engine::Ref<DragTutorial> tutorial;    // optional: no haptic tick while it demonstrates
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip pickUpSound;
  engine::AudioClip landSound;  // an accepted drop
  engine::AudioClip refuseSound;

  // Tunables (the scene may store other values).
  float _pickUpVolume = 0.6f;
  float _landVolume = 0.7f;
  float _refuseVolume = 0.8f;
  engine::HapticPreset _pickUpHaptic = engine::HapticPreset::LightImpact;
  float _missShakeSeconds = 0.35f;
  float _missShakeDistance = 0.08f;  // cells, at the start; it dies away to nothing
  int _missShakeCycles = 3;

 protected:
  void onStart() override;

 private:
  void Play(const engine::AudioClip& clip, float volume) const;
  // Shakes the stack of the parent piece where it stands; a pick-up of it ends the shake at once.
  void ShakeHome(Piece& parent);

  engine::Tween shake_;
  engine::Ref<Piece> shaking_;
};

}  // namespace tq::vorn::game
