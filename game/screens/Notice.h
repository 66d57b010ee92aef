#pragma once
// Notice: a short message to the player over the game (a picture that cannot be played, how to give
// one), on a bubble at the bottom of the screen. It fades in, stays a few seconds and fades out; a
// new message replaces the one shown, and an empty one takes it away. It never catches a finger.
// It keeps its own time (real time), so a level's build, which ends every tween, cannot leave it standing.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tq::vorn::game {

class Notice final : public engine::Component {
 public:
  // Set in the scene: the bubble (this object's image) and its label.
  engine::Ref<engine::Image> bubble;
  engine::Ref<engine::Text> label;

  float _fadeSeconds = 0.2f;
  float _showSeconds = 4.0f;  // long enough to read a reason of a line or two

  // Shows the text (an empty one hides the notice).
  void Show(const std::string& text);
  void Hide();
  // The text shown, empty while hidden or fading out.
  const std::string& Shown() const { return shown_; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void Apply(float alpha);

  std::string shown_;
  double shownAt_ = 0.0;
  float alpha_ = 0.0f;
};

}  // namespace tq::vorn::game
