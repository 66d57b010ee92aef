#pragma once
// WrapperSprite: a component that only holds a list of sprites, filled by the scene.

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tq::vorn::framework::utility {

class WrapperSprite : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
};

}  // namespace tq::vorn::framework::utility
