/*
 * Collects the menu's button and items once at start, then answers each click by tweening all
 * items between the button's position and their places in the row. The recorded button position is
 * the origin for both directions, so it must be known before the first collapse. _isExpanded flips
 * at the click, not when the slide ends, so a click during a slide turns the items back.
 */
#include "game/screens/SettingsMenu.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

void SettingsMenu::onStart() {
  engine::Transform& menu = transform();
  PICSTACK_FAIL_IF(menu.childCount() == 0, &sceneObject(), "[SettingsMenu] needs its main button as its first child");
  _itemsCount = menu.childCount() - 1;
  _menuItems.assign(static_cast<std::size_t>(_itemsCount), nullptr);
  for (int i = 0; i < _itemsCount; ++i) {
    engine::SceneObject& child = menu.child(i + 1)->sceneObject();
    SettingsMenuItem* item = child.getComponent<SettingsMenuItem>();
    // A child without an item component keeps its null slot, so later items keep their index and
    // the row shows a gap there.
    _menuItems[static_cast<std::size_t>(i)] = item;
    if (!PICSTACK_REPORT_IF(!item, &sceneObject(),
                            "child '{}' of [SettingsMenu] has no SettingsMenuItem; it stays where it is", child.name()))
      PICSTACK_REPORT_IF(!item->trans, &sceneObject(),
                         "item '{}' of [SettingsMenu] is inactive as the menu starts; it joins the menu once it is "
                         "active. Keep the items active in the scene",
                         child.name());
  }
  engine::Transform* buttonTransform = menu.child(0);
  _mainButton = buttonTransform->sceneObject().getComponent<engine::Button>();
  engine::Button* button = _mainButton.get();
  PICSTACK_FAIL_IF(!button, &sceneObject(), "the first child of [SettingsMenu] needs a Button: it is the menu's main button");
  _listener = button->onClick().add([this] { ToggleMenu(); });
  // Moves the button from index 0 to the end, so this must come after the items were read by child
  // index.
  buttonTransform->setAsLastSibling();
  // Kept in the menu's own space, so the anchor moves with the menu when the screen changes size.
  const glm::vec3 position = buttonTransform->localPosition();
  _mainButtonPos = {position.x, position.y};
  ResetPositions();
}

void SettingsMenu::onDestroy() {
  // The listener captures this menu as a raw pointer, so it must not outlive the menu. The
  // reference is empty if the button was never found or is already gone.
  if (engine::Button* button = _mainButton.get()) button->onClick().remove(_listener);
}

void SettingsMenu::ResetPositions() {
  for (const engine::Ref<SettingsMenuItem>& ref : _menuItems) {
    SettingsMenuItem* item = ref.get();
    // trans stays null until the item's onCreate has run; it is checked on every pass, so an item
    // created later joins in then.
    if (!item || !item->trans) continue;
    engine::tween::localMoveTo(*item->trans, {_mainButtonPos.x, _mainButtonPos.y, 0.0f}, collapseDuration)
        .setSnapping(false)
        .setEase(engine::Ease::InBack);
    if (engine::Image* img = item->img.get()) engine::tween::fadeTo(*img, 0.0f, collapseFadeDuration);
  }
}

void SettingsMenu::ToggleMenu() {
  const bool wasExpanded = _isExpanded;
  _isExpanded = !_isExpanded;
  if (wasExpanded) {
    ResetPositions();
  } else {
    for (int i = 0; i < _itemsCount; ++i) {
      SettingsMenuItem* item = _menuItems[static_cast<std::size_t>(i)].get();
      if (!item || !item->trans) continue;
      // With the button at (50, -50) and spacing (0, -100), item 0 goes to (50, -150) and item 1
      // to (50, -250).
      const glm::vec2 target = _mainButtonPos + spacing * static_cast<float>(i + 1);
      engine::tween::localMoveTo(*item->trans, {target.x, target.y, 0.0f}, expandDuration)
          .setSnapping(false)
          .setEase(engine::Ease::OutBack);
      if (engine::Image* img = item->img.get()) engine::tween::fadeTo(*img, 1.0f, expandFadeDuration).from(0.0f);
    }
  }
  // Starts from zero each time; otherwise the second click would find the button already at 180
  // degrees and show no turn.
  if (engine::Button* button = _mainButton.get())
    engine::tween::rotateTo(button->transform(), {0.0f, 0.0f, 180.0f}, rotationDuration).from(glm::vec3(0.0f));
}
