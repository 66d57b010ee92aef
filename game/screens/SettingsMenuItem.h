#pragma once
// SettingsMenuItem: one item of a SettingsMenu; it knows its own image and transform, which the menu
// moves and fades.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

class SettingsMenuItem : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  // Its own transform: valid for as long as this component lives.
  engine::Transform* trans = nullptr;

 protected:
  // Takes the image and transform of its own scene object.
  void onCreate() override;
};
