#include "scenes/game/pointing_hand.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/board/Slot.h"
#include "scenes/game/game_assets.h"

namespace scenes {

namespace {

// The camera files look down on the board at this angle; the hand is placed for it.
constexpr float kCameraPitchDegrees = 60.0f;

}  // namespace

engine::SpriteRenderer& buildPointingHand(engine::SceneObject& carrier, const GameAssets& assets, const char* name) {
  engine::SceneObject& handObject = carrier.scene().createObject(name, &carrier.transform());
  auto& hand = handObject.addComponent<engine::SpriteRenderer>();
  hand.setSprite(assets.handUp);
  hand.setSharedMaterial(assets.sprite);
  hand.faceCamera = true;
  hand.sortingOrder = 10;
  // The sprite's fingertip lies left of and above its centre; at the shown scale the 256-pixel
  // sprite is 1.41 units wide. The sprite is also drawn 1.5 units towards the camera so the lifted
  // stack does not hide it.
  constexpr float kShownSize = 256.0f / 100.0f * kHandShownScale;
  const glm::vec2 fingertip{(105.0f - 128.0f) / 256.0f * kShownSize, (128.0f - 15.0f) / 256.0f * kShownSize};
  const float pitch = glm::radians(kCameraPitchDegrees);
  const glm::vec3 up{0.0f, std::cos(pitch), std::sin(pitch)};
  const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  handObject.transform().setLocalPosition(tq::vorn::game::CellCentreOffset() - glm::vec3(fingertip.x, 0.0f, 0.0f) - up * fingertip.y -
                                          forward * 1.5f);
  handObject.setActive(false);
  return hand;
}

}  // namespace scenes
