/*
 * Hangs one listener on each button found at start, all leading to Click, which asks the UI
 * manager's game model for the sound setting at the moment of the press, so no copy of it can go
 * stale here.
 */
#include "game/screens/ButtonClickSound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/flow/UIManager.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

void ButtonClickSound::onStart() {
  PICSTACK_REPORT_IF(!uiManager, &sceneObject(), "ButtonClickSound has no uiManager; set it in the scene");
  PICSTACK_REPORT_IF(!audioSource, &sceneObject(), "ButtonClickSound has no audioSource; set it in the scene");
  const engine::Ref<ButtonClickSound> self(this);
  for (engine::Button* button : sceneObject().getComponentsInChildren<engine::Button>(true)) {
    button->onClick().add([self] {
      if (const ButtonClickSound* s = self.get()) s->Click();
    });
  }
}

// A missing manager, model or audio source makes the press silent without a log; onStart has
// already reported unset scene fields.
void ButtonClickSound::Click() const {
  const UIManager* manager = uiManager.get();
  const GameModel* model = manager ? manager->gameModel().get() : nullptr;
  if (!model || model->Sound() != 1) return;
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(clickSound, _volume);
}

}  // namespace tq::vorn::game
