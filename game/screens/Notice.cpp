/*
 * Runs the message's fade by hand: Show and Hide only change the text and start time, while
 * onUpdate moves the alpha each frame and switches the object off once it is fully faded.
 */
#include "game/screens/Notice.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tq::vorn::game {

void Notice::onStart() {
  // A message set before the start is left for onUpdate to fade in.
  if (shown_.empty()) Apply(0.0f);
}

void Notice::Show(const std::string& text) {
  if (text.empty()) {
    Hide();
    return;
  }
  shown_ = text;
  shownAt_ = engine().time().unscaledTime();
  if (engine::Text* t = label.get()) t->setText(text);
  sceneObject().setActive(true);
}

void Notice::Hide() { shown_.clear(); }

void Notice::onUpdate() {
  const float step = _fadeSeconds > 0.0f ? engine().time().unscaledDeltaTime() / _fadeSeconds : 1.0f;
  const bool showing = !shown_.empty() && engine().time().unscaledTime() - shownAt_ < _showSeconds;
  if (!showing) shown_.clear();
  // With a 0.2 second fade, a 0.05 second frame moves alpha by 0.25. It continues from the current
  // alpha, so a message arriving during a fade-out does not jump.
  Apply(std::clamp(alpha_ + (showing ? step : -step), 0.0f, 1.0f));
  if (alpha_ <= 0.0f && shown_.empty()) sceneObject().setActive(false);
}

void Notice::Apply(float alpha) {
  alpha_ = alpha;
  if (engine::Image* b = bubble.get()) b->setAlpha(alpha);
  if (engine::Text* t = label.get()) t->setAlpha(alpha);
}

}  // namespace tq::vorn::game
