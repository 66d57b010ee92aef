#pragma once
// SettingsMenu: an expanding menu. Its object's first child holds the main button; every further
// child is an item. A click on the main button slides the items out in a row (one `spacing` apart,
// starting one `spacing` from the button) while they fade in, or back under the button while they
// fade out, and turns the button half a turn either way.
//
// Positions are in the menu object's own space (canvas units under a canvas): a menu anchored to a
// corner of the screen keeps opening beside its button after the screen changes size or turns.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "game/screens/SettingsMenuItem.h"

class SettingsMenu : public engine::Component {
 public:
  // Set in the scene; units of the menu's own space and seconds.
  glm::vec2 spacing{0.0f};
  float rotationDuration = 0.0f;
  float expandDuration = 0.0f;
  float collapseDuration = 0.0f;
  float expandFadeDuration = 0.0f;
  float collapseFadeDuration = 0.0f;

  bool isExpanded() const { return _isExpanded; }
  // The main button's position in the menu's space before the first frame: where the items gather
  // and start from.
  glm::vec2 mainButtonPosition() const { return _mainButtonPos; }

 protected:
  // Finds the main button and the items, binds the button, draws it above the items, records its
  // position and collapses the items onto it.
  void onStart() override;
  // Removes the menu's listener from the main button.
  void onDestroy() override;

 private:
  void ResetPositions();
  void ToggleMenu();

  engine::Ref<engine::Button> _mainButton;
  std::vector<engine::Ref<SettingsMenuItem>> _menuItems;
  bool _isExpanded = false;
  glm::vec2 _mainButtonPos{0.0f};
  int _itemsCount = 0;
  engine::Button::ClickListeners::Id _listener = 0;
};
