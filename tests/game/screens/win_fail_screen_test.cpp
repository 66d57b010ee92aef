// The win screen's reveal (timing, sound, haptic, pop) and its next-level button; the fail screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/store/key_value_store.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "game/screens/FailPresenter.h"
#include "game/screens/FailView.h"
#include "game/screens/WinPresenter.h"
#include "game/screens/WinView.h"
#include "tests/game/screens/screens_fixture.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace tq::vorn::game;
using screens_testing::ScreensFixture;

// Drives the win and fail screens from outside: a fixture wires a view to its presenter, a test
// broadcasts events down through the manager, steps frames and reads back scales, sounds, haptics
// and whatever events came up. Waits are counted in frames at 60 per second, so the three-second
// wait is 180 frames. The presenter gets its view inside the construction scope, and its manager
// and model before the first frame runs. Each test builds a fresh fixture, so recorded sounds and
// events start from none.
struct WinFixture : ScreensFixture {
  WinFixture(int sound = 1, int haptic = 1) {
    // The settings are stored before the model is built on the same store, so the model finds them
    // whenever it reads them.
    t.engine.store().setInt("Sound", sound);
    t.engine.store().setInt("Haptic", haptic);
    {
      engine::Scene::Construction construction(scene());
      viewObject = &stretched("WinView");
      view = &viewObject->addComponent<WinView>();
      view->BgImage = &element("Bg", {0, 0}, {800, 800}, &viewObject->transform());
      view->LightImage = &element("Light", {0, 300}, {600, 600}, &viewObject->transform());
      view->WinImage = &element("Star", {0, 300}, {400, 400}, &viewObject->transform());
      view->NextLevelButton = &button("Next", {0, -300}, &viewObject->transform());
      engine::SceneObject& presenterObject = scene().createObject("WinPresenter");
      presenter = &presenterObject.addComponent<WinPresenter>();
      presenter->view = view;
      presenter->audioSource = &presenterObject.addComponent<engine::AudioSource>();
      presenter->WinSound = engine::AudioClip{"Win", "Sounds/Win.wav"};
    }
    presenter->InjectManager(manager);
    presenter->InjectModel(std::make_shared<GameModel>(t.engine.store(), std::filesystem::path()));
    t.frame();
  }

  std::vector<engine::SceneObject*> parts() const {
    return {view->WinImage.get(), view->BgImage.get(), view->LightImage.get(), &view->NextLevelButton->sceneObject()};
  }
  // One axis is enough to follow a pop in progress; the start and end checks compare the whole
  // scale vector.
  float scaleOf(const engine::Ref<engine::SceneObject>& o) const { return o->transform().localScale().x; }
  float buttonScale() const { return view->NextLevelButton->transform().localScale().x; }
  int winSounds() {
    int n = 0;
    // Matches the name given to the clip in the constructor, so other one-shots would not be
    // counted. The record is never cleared here, so the result is a total since the fixture was
    // built.
    for (const auto& play : t.backend.audio().oneShots()) n += play.clip == "Win" ? 1 : 0;
    return n;
  }
  int successHaptics() { return t.backend.haptics().count(engine::HapticPreset::Success); }
  // Frames until the win view shows (at most `limit`).
  int framesUntilShown(int limit = 600) {
    int n = 0;
    // The check comes before the step, so a view that already shows gives 0. A view that never
    // shows gives `limit`, which fails the callers' range checks instead of looping forever.
    while (!viewObject->activeSelf() && n < limit) {
      t.frame();
      ++n;
    }
    return n;
  }

  engine::SceneObject* viewObject = nullptr;
  WinView* view = nullptr;
  WinPresenter* presenter = nullptr;
};

TEST(WinScreen, RevealsThreeSecondsAfterTheWinWithFeedbackByTheSettingsThenPopsInStaggered) {
  struct Case {
    int sound, haptic;  // stored; only 1 is on
  };
  // Switching off one setting at a time proves that neither governs the other's feedback. The pair
  // {2, 2} proves that a nonzero value is not enough: neither sound nor haptic is expected.
  for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{2, 2}}) {
    SCOPED_TRACE("sound " + std::to_string(c.sound) + ", haptic " + std::to_string(c.haptic));
    WinFixture f(c.sound, c.haptic);
    ASSERT_FALSE(f.viewObject->activeSelf()) << "the view hides itself at creation";
    f.manager->BroadcastDownward(EventLevelComplete{});
    // Ten frames short of the 180, so a reveal that comes clearly too early is caught here.
    f.t.frames(170);
    EXPECT_FALSE(f.viewObject->activeSelf());
    EXPECT_EQ(f.winSounds() + f.successHaptics(), 0) << "nothing before the three seconds are up";

    const int waited = 170 + f.framesUntilShown();
    EXPECT_NEAR(waited, 180, 1);
    EXPECT_EQ(f.winSounds(), c.sound == 1 ? 1 : 0);
    EXPECT_EQ(f.successHaptics(), c.haptic == 1 ? 1 : 0);
    for (const auto& play : f.t.backend.audio().oneShots()) EXPECT_FLOAT_EQ(play.volume, 1.0f);
    // Every part must already be at zero when the view appears, or it would flash at full size
    // before its pop.
    for (engine::SceneObject* part : f.parts()) EXPECT_EQ(part->transform().localScale(), glm::vec3(0.0f)) << part->name();

    // The star and the light grow from the frame after the view shows; the background and the button
    // wait 0.2 s (12 frames) more.
    f.t.frames(11);
    // Tested for "not zero" rather than "greater", since an elastic ease swings to both sides of
    // its start value. Eleven frames is one short of the stagger, so the background and button
    // must still be exactly 0.
    EXPECT_NE(f.scaleOf(f.view->WinImage), 0.0f);
    EXPECT_NE(f.scaleOf(f.view->LightImage), 0.0f);
    EXPECT_EQ(f.scaleOf(f.view->BgImage), 0.0f);
    EXPECT_EQ(f.buttonScale(), 0.0f);
    f.t.frames(3);
    EXPECT_NE(f.scaleOf(f.view->BgImage), 0.0f);
    EXPECT_NE(f.buttonScale(), 0.0f);
    // 0.9 s in, six tenths of the 1.5 s pop: the elastic swing stands beyond the end scale of 0.75.
    f.t.frames(40);
    // 11 + 3 + 40 frames make 54, which is 0.9 s, and 0.9 / 1.5 gives the 0.6 passed to the curve.
    const double popped = 0.75 * testing_support::curves::inOutElastic(0.6);
    EXPECT_NEAR(f.scaleOf(f.view->WinImage), popped, 1e-4);
    EXPECT_NEAR(f.scaleOf(f.view->LightImage), popped, 1e-4);

    // Brings the total to 2.6 s after the view showed, leaving the parts that started 0.2 s late
    // time to finish too.
    f.seconds(1.7f);
    for (engine::SceneObject* part : f.parts())
      EXPECT_EQ(part->transform().localScale(), glm::vec3(0.75f)) << part->name() << " ends at 0.75, not 1";
    EXPECT_EQ(f.winSounds(), c.sound == 1 ? 1 : 0) << "played once";
  }
}

TEST(WinScreen, TheRevealStandsStillWhileTimeIsStoppedAndGoesOnFromWhereItWas) {
  WinFixture f;
  f.manager->BroadcastDownward(EventLevelComplete{});
  f.seconds(2.0f);
  f.t.engine.time().setTimeScale(0.0f);
  // Frames keep running here with game time at scale 0, for far longer than the one second still
  // to wait.
  f.seconds(10.0f);
  EXPECT_FALSE(f.viewObject->activeSelf());
  EXPECT_EQ(f.winSounds(), 0);

  f.t.engine.time().setTimeScale(1.0f);
  EXPECT_NEAR(f.framesUntilShown(), 60, 1) << "one second was left of the wait";
  // Six frames lie inside the 12-frame stagger: the star is already moving while the background
  // has yet to start.
  f.t.frames(6);
  const float starMidway = f.scaleOf(f.view->WinImage);
  f.t.engine.time().setTimeScale(0.0f);
  f.seconds(5.0f);
  EXPECT_EQ(f.scaleOf(f.view->WinImage), starMidway);
  EXPECT_EQ(f.scaleOf(f.view->BgImage), 0.0f) << "the stagger waits in game time too";
  f.t.engine.time().setTimeScale(1.0f);
  f.seconds(2.0f);
  EXPECT_EQ(f.scaleOf(f.view->BgImage), 0.75f);
}

TEST(WinScreen, NextLevelHidesTheViewBeforeItsEventGoesUpOncePerPress) {
  WinFixture f;
  f.manager->BroadcastDownward(EventLevelComplete{});
  // Three seconds of waiting and two for the pop, so the button has grown before it is tapped.
  f.seconds(5.0f);
  ASSERT_TRUE(f.viewObject->activeSelf());
  std::vector<bool> shownWhenReceived;
  // Samples the view at the moment the event arrives. Checking only after the tap could not tell
  // whether hiding came before or after the send.
  f.manager->onReceive = [&] { shownWhenReceived.push_back(f.viewObject->activeSelf()); };
  f.tap(*f.view->NextLevelButton);
  EXPECT_EQ(f.manager->received, std::vector<std::string>{"EventNextLevel"});
  EXPECT_EQ(shownWhenReceived, std::vector<bool>{false});
  f.tap(*f.view->NextLevelButton);
  EXPECT_EQ(f.manager->received.size(), 1u) << "the hidden button takes no second press";
}

// A restart while the reveal waits rebuilds the level; the stale reveal must not cover the new board.
TEST(WinScreen, ALevelBuiltDuringTheWaitDropsThatRevealButNotLaterOnes) {
  WinFixture f;
  f.manager->BroadcastDownward(EventLevelComplete{});
  f.seconds(1.0f);
  f.manager->BroadcastDownward(EventCreateLevel{});
  // Five seconds after the win in all, well past the point where the dropped reveal would have
  // shown.
  f.seconds(4.0f);
  EXPECT_FALSE(f.viewObject->activeSelf());
  EXPECT_EQ(f.winSounds() + f.successHaptics(), 0);

  // A new win must wait its own full 180 frames, which shows that the level build cancelled one
  // reveal and did not switch reveals off.
  f.manager->BroadcastDownward(EventLevelComplete{});
  EXPECT_NEAR(f.framesUntilShown(), 180, 1);
  EXPECT_EQ(f.winSounds(), 1);
}

TEST(WinScreen, IgnoresEventsOfOtherClasses) {
  WinFixture f;
  f.manager->BroadcastDownward(EventLevelFailed{});
  f.manager->BroadcastDownward(EventRestartLevel{});
  // Longer than the three-second wait, so a reveal wrongly started by either event would have
  // shown by now.
  f.seconds(4.0f);
  EXPECT_FALSE(f.viewObject->activeSelf());
  EXPECT_EQ(f.winSounds(), 0);
}

// The fail presenter is given only a view and a manager, with no model, sound clip or stored
// settings, as this screen has no feedback to switch on or off.
struct FailFixture : ScreensFixture {
  FailFixture() {
    {
      engine::Scene::Construction construction(scene());
      viewObject = &stretched("FailView");
      view = &viewObject->addComponent<FailView>();
      view->RetryButton = &button("Retry", {0, 0}, &viewObject->transform());
      presenter = &scene().createObject("FailPresenter").addComponent<FailPresenter>();
      presenter->view = view;
    }
    presenter->InjectManager(manager);
    t.frame();
  }
  engine::SceneObject* viewObject = nullptr;
  FailView* view = nullptr;
  FailPresenter* presenter = nullptr;
};

TEST(FailScreen, ShowsAtOnceOnAFailAndRetryHidesItBeforeSendingTheRetryUp) {
  FailFixture f;
  f.manager->BroadcastDownward(EventLevelComplete{});
  EXPECT_FALSE(f.viewObject->activeSelf());
  // No frame runs between this broadcast and the check below, so the view has to be shown within
  // the broadcast itself.
  f.manager->BroadcastDownward(EventLevelFailed{});
  EXPECT_TRUE(f.viewObject->activeSelf()) << "no delay";
  EXPECT_TRUE(f.t.backend.audio().plays().empty());

  std::vector<bool> shownWhenReceived;
  f.manager->onReceive = [&] { shownWhenReceived.push_back(f.viewObject->activeSelf()); };
  f.tap(*f.view->RetryButton);
  EXPECT_EQ(f.manager->received, std::vector<std::string>{"EventRetryLevel"});
  EXPECT_EQ(shownWhenReceived, std::vector<bool>{false});
}

}  // namespace
