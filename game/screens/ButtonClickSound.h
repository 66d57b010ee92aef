#pragma once
// ButtonClickSound: the click every button under its object (hidden ones too, those there when it
// starts) answers a press with, in the frame of the press, while the stored Sound is exactly 1. Its
// listener is added before the first frame, after the screens have bound their own, so it hears the
// setting a press has just made: turning the sound on clicks, turning it off is silent.

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
}

namespace tq::vorn::game {

class UIManager;

class ButtonClickSound : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<UIManager> uiManager;  // the game model it was given
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip clickSound;

  // Tunables (the scene may store other values).
  float _volume = 0.7f;

 protected:
  void onStart() override;

 private:
  void Click() const;
};

}  // namespace tq::vorn::game
