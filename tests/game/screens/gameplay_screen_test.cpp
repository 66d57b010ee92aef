// The gameplay screen: level labels, the three settings buttons and the music, restart.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/music_source.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "game/screens/GamePlayPresenter.h"
#include "game/screens/GamePlayView.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace tq::vorn::game;
using screens_testing::ScreensFixture;

// Tests the gameplay presenter with a hand-built view and a recording manager in place of the real
// scene. Settings are seeded in the key-value store, inject() then creates the model on that store
// and gives it to the presenter, and taps or broadcast events follow. Results are read back from
// label texts, sprite names, the music object, the store and the list of events that reached the
// manager. The sprites have no texture, so their names are what tells them apart.
std::shared_ptr<engine::Sprite> namedSprite(const char* name) {
  return std::make_shared<engine::Sprite>(nullptr, engine::PixelRect{}, name);
}

// Gives "(none)" for an empty reference and for an image without a sprite, so a comparison fails
// with a readable name instead of a null access.
std::string spriteName(const engine::Ref<engine::Image>& image) {
  return image && image->sprite() ? image->sprite()->name() : "(none)";
}

// The screen with two level labels; the model is injected by inject(), after the test seeds the store.
struct GamePlayFixture : ScreensFixture {
  GamePlayFixture() {
    {
      engine::Scene::Construction construction(scene());
      viewObject = &stretched("GamePlayView");
      view = &viewObject->addComponent<GamePlayView>();
      // Two labels, so a test can tell whether all of them are updated or just the first.
      for (float y : {800.0f, 700.0f}) {
        engine::SceneObject& o = element("LevelText", {0, y}, {400, 80}, &viewObject->transform());
        view->LevelTexts.push_back(&o.addComponent<engine::Text>());
      }
      view->RestartButton = &button("Restart", {-300, 0}, &viewObject->transform());
      view->SoundButton = &button("Sound", {-100, 0}, &viewObject->transform());
      view->SoundTracButton = &button("Music", {100, 0}, &viewObject->transform());
      view->HapticButton = &button("Haptic", {300, 0}, &viewObject->transform());
      // button() puts an image on the same object as the button, and that is the one whose sprite
      // shows the setting.
      view->SoundImage = view->SoundButton->sceneObject().getComponent<engine::Image>();
      view->SoundTracImage = view->SoundTracButton->sceneObject().getComponent<engine::Image>();
      view->HapticImage = view->HapticButton->sceneObject().getComponent<engine::Image>();
      view->SoundOn = namedSprite("SoundOn");
      view->SoundOff = namedSprite("SoundOff");
      view->SoundTracOn = namedSprite("MusicOn");
      view->SoundTracOff = namedSprite("MusicOff");
      view->HapticOn = namedSprite("HapticOn");
      view->HapticOff = namedSprite("HapticOff");
      music = &scene().createObject("Music");
      music->addComponent<engine::MusicSource>(engine::AudioClip{"Music", "Sounds/Music.wav"});
      view->SoundTrack = music;
      presenter = &scene().createObject("Presenter").addComponent<GamePlayPresenter>();
      presenter->view = view;
    }
    // The manager is set and the view shown before there is a model; the settings can appear once
    // inject() supplies it.
    presenter->InjectManager(manager);
    presenter->ShowView();
  }

  void inject() {
    // The model shares the engine's store, so values written by store() beforehand are there for
    // it, and what a press saves can be read back from the same place.
    model = std::make_shared<GameModel>(t.engine.store(), std::filesystem::path());
    presenter->InjectModel(model);
    t.frame();
  }
  void store(const char* key, int value) { t.engine.store().setInt(key, value); }

  engine::SceneObject* viewObject = nullptr;
  GamePlayView* view = nullptr;
  engine::SceneObject* music = nullptr;
  GamePlayPresenter* presenter = nullptr;
  std::shared_ptr<GameModel> model;
};

TEST(GamePlayScreen, EveryLevelLabelShowsTheStoredLevelWithATrailingBlankAndLevelZeroShowsNothing) {
  struct Case {
    int level;
    const char* text;
  };
  for (const Case c : {Case{0, ""}, Case{12, "Level 12 "}, Case{7, "Level 7 "}}) {
    GamePlayFixture f;
    f.inject();
    // Known old text shows that level 0 really clears the labels and does not just leave them
    // alone.
    f.view->LevelTexts[0]->setText("old");
    f.view->LevelTexts[1]->setText("old");
    f.model->Level(c.level);
    f.manager->BroadcastDownward(EventCreateLevel{});
    for (const auto& label : f.view->LevelTexts) EXPECT_EQ(label->text(), c.text) << "level " << c.level;
  }
}

TEST(GamePlayScreen, ShowsTheStoredSettingsAndSwitchesTheMusicAsSoonAsTheModelArrives) {
  struct Case {
    int sound, soundTrac, haptic;
    const char *soundSprite, *musicSprite, *hapticSprite;
    bool musicPlays;
  };
  // The two rows are opposites in each setting, and haptic differs from the other two, so a
  // swapped key or sprite is noticed.
  const Case cases[] = {
      {0, 0, 1, "SoundOff", "MusicOff", "HapticOn", false},
      {1, 1, 0, "SoundOn", "MusicOn", "HapticOff", true},
  };
  for (const Case& c : cases) {
    GamePlayFixture f;
    f.music->setActive(!c.musicPlays);  // the scene's own start state must not matter
    f.store("Sound", c.sound);
    f.store("SoundTrac", c.soundTrac);
    f.store("Haptic", c.haptic);
    // Drops what the audio backend recorded during set-up, before the model arrives.
    f.t.backend.audio().clear();
    f.inject();
    EXPECT_EQ(spriteName(f.view->SoundImage), c.soundSprite);
    EXPECT_EQ(spriteName(f.view->SoundTracImage), c.musicSprite);
    EXPECT_EQ(spriteName(f.view->HapticImage), c.hapticSprite);
    EXPECT_EQ(f.music->activeSelf(), c.musicPlays);
    EXPECT_EQ(f.t.backend.audio().playingLoops(), c.musicPlays ? std::vector<std::string>{"Music"}
                                                               : std::vector<std::string>{});
  }
}

TEST(GamePlayScreen, ASettingStoredAsTwoCountsAsOffAndItsButtonTurnsItOnThenOff) {
  struct Case {
    const char* key;
    const char* sprites;  // the sprites' common name: "Sound" gives SoundOn and SoundOff
    // Pointers to members let one loop run the same steps on each of the three buttons.
    engine::Ref<engine::Button> GamePlayView::*button;
    engine::Ref<engine::Image> GamePlayView::*image;
    bool switchesMusic;
  };
  const Case cases[] = {
      {"Sound", "Sound", &GamePlayView::SoundButton, &GamePlayView::SoundImage, false},
      {"SoundTrac", "Music", &GamePlayView::SoundTracButton, &GamePlayView::SoundTracImage, true},
      {"Haptic", "Haptic", &GamePlayView::HapticButton, &GamePlayView::HapticImage, false},
  };
  for (const Case& c : cases) {
    GamePlayFixture f;
    // 2 is neither on nor off. It must show as off, and the first press must store 1: flipping it
    // as 1 - value would give -1, and treating any nonzero value as on would give 0.
    f.store(c.key, 2);
    f.inject();
    const engine::Ref<engine::Image>& image = f.view->*c.image;
    const std::string name = c.sprites;
    EXPECT_EQ(spriteName(image), name + "Off") << c.key;
    if (c.switchesMusic) {
      EXPECT_FALSE(f.music->activeSelf());
    }

    // The stored value goes 2, 1, 0 over two presses, and the sprite is checked after each.
    for (const int expected : {1, 0}) {
      f.tap(*(f.view->*c.button));
      EXPECT_EQ(f.t.engine.store().getInt(c.key), expected) << c.key;
      EXPECT_EQ(spriteName(image), name + (expected == 1 ? "On" : "Off")) << c.key;
      if (c.switchesMusic) {
        EXPECT_EQ(f.music->activeSelf(), expected == 1);
      }
    }
  }
}

TEST(GamePlayScreen, EachPressOfRestartSendsOneRestartUpwardAndTheScreenStays) {
  GamePlayFixture f;
  f.inject();
  for (int press = 1; press <= 3; ++press) {
    f.tap(*f.view->RestartButton);
    // The list is not cleared between presses, so after press n it must hold exactly n restarts. A
    // press that sent two events, or one of another class, would fail here.
    EXPECT_EQ(f.manager->received, std::vector<std::string>(static_cast<std::size_t>(press), "EventRestartLevel"));
  }
  EXPECT_TRUE(f.viewObject->activeSelf());
}

TEST(GamePlayScreen, IgnoresEventsOfOtherClasses) {
  GamePlayFixture f;
  f.inject();
  // The model's level differs from the label, so a presenter that refreshed on the wrong event
  // would overwrite "kept" with "Level 5 ".
  f.model->Level(5);
  f.view->LevelTexts[0]->setText("kept");
  f.manager->BroadcastDownward(EventLevelComplete{});
  f.manager->BroadcastDownward(EventNextLevel{});
  EXPECT_EQ(f.view->LevelTexts[0]->text(), "kept");
  // The ignored events must not be answered or passed back up to the manager either.
  EXPECT_TRUE(f.manager->received.empty());
}

}  // namespace
