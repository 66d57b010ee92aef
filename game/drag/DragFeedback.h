#pragma once
// DragFeedback: the instant answers to a finger on the stacks, in the frame of the touch: a light
// sound and a light haptic tick when a stack is picked up; when it is let go, a soft sound if the slot
// under it takes it (the stack is set down there within its 0.2 s flight) and a short distinct one if
// it is refused. Sounds play only while the stored Sound is exactly 1 and the tick only while Haptic
// is, as every sound and haptic of the game. The tutorial's demonstration plays the sounds but no
// tick: nobody is touching the phone then.

#include "engine/audio/audio_clip.h"
#include "engine/haptics/haptics_device.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
}

namespace tq::vorn::game {

class DragManager;

class DragFeedback : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<DragManager> dragManager;  // its moments, and the game model it was given
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip pickUpSound;
  engine::AudioClip landSound;  // an accepted drop
  engine::AudioClip refuseSound;

  // Tunables (the scene may store other values).
  float _pickUpVolume = 0.6f;
  float _landVolume = 0.7f;
  float _refuseVolume = 0.8f;
  engine::HapticPreset _pickUpHaptic = engine::HapticPreset::LightImpact;

 protected:
  void onStart() override;

 private:
  void Play(const engine::AudioClip& clip, float volume) const;
};

}  // namespace tq::vorn::game
