#include "scenes/ui/game_ui.h"

#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_source.h"
#include "engine/engine.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/tween/tweens.h"
#include "game/board/CameraPlacement.h"
#include "game/flow/UIManager.h"
#include "game/screens/AppVersionText.h"
#include "game/screens/FailPresenter.h"
#include "game/screens/FailView.h"
#include "game/screens/GamePlayPresenter.h"
#include "game/screens/GamePlayView.h"
#include "game/screens/Notice.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/SettingsMenuItem.h"
#include "game/screens/WinPresenter.h"
#include "game/screens/WinView.h"
#include "scenes/ui/shape_layout.h"

namespace scenes {

namespace {

using engine::SceneObject;
using engine::Transform;

namespace game = tq::vorn::game;

// Turns its object slowly about the screen's normal, in game time (the win screen's glow).
class SlowSpin final : public engine::Component {
 public:
  explicit SlowSpin(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}

 protected:
  void onUpdate() override {
    const float step = glm::radians(degreesPerSecond_ * engine().time().deltaTime());
    transform().setLocalRotation(transform().localRotation() * glm::angleAxis(step, glm::vec3(0.0f, 0.0f, 1.0f)));
  }

 private:
  float degreesPerSecond_;
};

// Lays out every label under its canvas, shown or hidden, whenever the canvas's scale changes (the
// first frame, a resize), and has the fonts' atlases put on the GPU: a screen that shows later finds
// its glyphs there already and its first frame draws nothing new.
class GlyphWarmUp final : public engine::Component {
 protected:
  void onUpdate() override {
    engine::Canvas* canvas = sceneObject().getComponent<engine::Canvas>();
    if (!canvas || canvas->scaleFactor() == warmedAt_) return;
    warmedAt_ = canvas->scaleFactor();
    std::set<engine::Font*> fonts;
    for (engine::Text* label : sceneObject().getComponentsInChildren<engine::Text>(true)) {
      label->layout();
      fonts.insert(label->font().get());
      fonts.insert(label->boldFont().get());
    }
    for (engine::Font* font : fonts)
      if (font) engine().renderers().preload(font->atlasTexture());
  }

 private:
  float warmedAt_ = 0.0f;
};

// Fades its object's image in from nothing to the alpha it was given, each time the object shows
// (the win screen's shade), so it never snaps on in one frame.
class FadeInWhenShown final : public engine::Component {
 public:
  FadeInWhenShown(float alpha, float seconds) : alpha_(alpha), seconds_(seconds) {}

 protected:
  void onEnable() override {
    engine::Graphic* graphic = sceneObject().getComponent<engine::Image>();
    if (!graphic) return;
    graphic->setAlpha(0.0f);
    engine::tween::fadeTo(*graphic, alpha_, seconds_).setEase(engine::Ease::OutQuad);
  }

 private:
  float alpha_;
  float seconds_;
};

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kInk{0.16f, 0.20f, 0.32f, 1.0f};
constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.72f};
// Over the finished picture: light enough that the picture stays the thing to look at.
constexpr engine::Color kShade{0.02f, 0.03f, 0.08f, 0.28f};
constexpr float kShadeFadeSeconds = 0.5f;
// The progress bar: a dark groove in the top bar, filled with a light, warm colour.
constexpr engine::Color kTrack{0.08f, 0.20f, 0.42f, 1.0f};
constexpr engine::Color kFill{1.0f, 0.84f, 0.36f, 1.0f};

// The win screen's parts grow to this share of their size, so they are laid out larger by its inverse.
constexpr float kWinGrow = 1.0f / game::WinPresenter::kPopScale;

// Landscape: the top bar's controls in a column at the left, the gear, the hints and the win card in
// one at the right; the board between them, over the whole height.
constexpr float kLeftColumn = 400.0f;
constexpr float kRightColumn = 460.0f;
constexpr float kLandscapeMargin = 40.0f;

using Placement = ShapeLayout::Placement;

class UiBuilder {
 public:
  UiBuilder(engine::Scene& scene, ShapeLayout& layout)
      : scene_(scene), layout_(layout), data_(scene.engine().appData().dataPath()) {}

  // The element placed by `portrait` now, and by the placement of the window's shape from then on.
  SceneObject& shaped(const char* name, Transform& parent, const Placement& portrait, const Placement& landscape) {
    SceneObject& o = scene_.createObject(name, &parent);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.setAnchors(portrait.anchorMin, portrait.anchorMax);
    rect.setPivot(portrait.pivot);
    rect.setSizeDelta(portrait.size);
    rect.setAnchoredPosition(portrait.position);
    layout_.add(rect, portrait, landscape);
    return o;
  }
  // The image shows `portrait` on a portrait canvas and `landscape` on a landscape one.
  void shapedSprite(engine::Image& image, const std::string& portrait, const std::string& landscape) {
    const engine::Ref<engine::Image> ref(image);
    layout_.whenTurned([ref, tall = sprite(portrait), wide = sprite(landscape)](bool turned) {
      if (engine::Image* i = ref.get()) i->setSprite(turned ? wide : tall);
    });
  }
  void shapedFontSize(engine::Text& text, float portrait, float landscape) {
    const engine::Ref<engine::Text> ref(text);
    layout_.whenTurned([ref, portrait, landscape](bool turned) {
      if (engine::Text* t = ref.get()) t->setFontSize(turned ? landscape : portrait);
    });
  }
  ShapeLayout& layout() const { return layout_; }

  // Every screen's images go to the GPU with the first frame, so the first frame of a screen that
  // shows later draws nothing new.
  std::shared_ptr<engine::Sprite> sprite(const std::string& name) {
    auto [it, added] = sprites_.try_emplace(name);
    if (added) {
      std::shared_ptr<engine::Texture> texture = engine::Texture::load(data_ / "Sprites" / (name + ".png"));
      scene_.engine().renderers().preload(texture);
      it->second = engine::Sprite::fromTexture(std::move(texture));
    }
    return it->second;
  }

  engine::AudioClip clip(const char* relativePath) const {
    return engine::AudioClip::load(scene_.engine().appData(), relativePath).value_or(engine::AudioClip{});
  }

  // A fixed-size element centred on its anchor point.
  SceneObject& element(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = scene_.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().place(anchor, {0.5f, 0.5f}, position, size);
    return o;
  }

  // An element covering its whole parent.
  SceneObject& stretched(const char* name, Transform& parent) {
    SceneObject& o = scene_.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch();
    return o;
  }

  engine::Image& image(SceneObject& o, const std::string& spriteName, engine::Color color = kWhite) {
    auto& img = o.addComponent<engine::Image>();
    img.setSprite(sprite(spriteName));
    img.setColor(color);
    return img;
  }

  // A label filling its element, centred; it never catches pointers.
  engine::Text& label(SceneObject& o, std::string text, float size, bool bold, engine::Color color) {
    auto& t = o.addComponent<engine::Text>();
    t.setText(std::move(text));
    t.setFontSize(size);
    t.setBold(bold);
    t.setColor(color);
    t.setAlignment(engine::HorizontalAlign::Center, engine::VerticalAlign::Middle);
    t.setRaycastTarget(false);
    return t;
  }

  engine::Button& button(SceneObject& o, const std::string& spriteName) {
    image(o, spriteName);
    auto& b = o.addComponent<engine::Button>();
    b.setTransition(engine::Selectable::Transition::Scale);
    return b;
  }

  // A button with a caption, laid out at `grow` times its visible size (the win screen pops it in).
  engine::Button& captionButton(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size,
                                const std::string& spriteName, const char* caption, float grow = 1.0f) {
    SceneObject& o = element(name, parent, {0.5f, 0.5f}, position, size * grow);
    engine::Button& b = button(o, spriteName);
    SceneObject& text = stretched("Label", o.transform());
    label(text, caption, 72.0f * grow, true, kWhite);
    return b;
  }

  // A hint bubble with its text, in the free band under the spawn row (in landscape, in the right
  // column), hidden until the tutorial shows it; it never blocks a drag.
  SceneObject& hint(const char* name, Transform& parent, const char* text) {
    SceneObject& bubble =
        shaped(name, parent, ShapeLayout::at({0.5f, 0.0f}, {0.0f, 130.0f}, {960.0f, 220.0f}, {0.5f, 0.0f}),
               ShapeLayout::at({1.0f, 0.0f}, {-kRightColumn * 0.5f, 60.0f}, {440.0f, 340.0f}, {0.5f, 0.0f}));
    engine::Image& picture = image(bubble, "Hint_Bubble");
    picture.setRaycastTarget(false);
    shapedSprite(picture, "Hint_Bubble", "Hint_Bubble_Tall");
    SceneObject& words = shaped("Text", bubble.transform(), ShapeLayout::at({0.5f, 0.5f}, {0.0f, 6.0f}, {860.0f, 180.0f}),
                                ShapeLayout::at({0.5f, 0.5f}, {0.0f, 6.0f}, {380.0f, 290.0f}));
    label(words, text, 46.0f, true, kInk);
    bubble.setActive(false);
    return bubble;
  }

  engine::Scene& scene() const { return scene_; }

 private:
  engine::Scene& scene_;
  ShapeLayout& layout_;
  std::filesystem::path data_;
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
};

// The level's progress, a row under the level label: a thin bar that fills as cells complete, and
// the count beside it ("7 / 20"), white on the bar's blue like the level label.
void buildProgress(UiBuilder& ui, Transform& bar, GameUi& out) {
  SceneObject& row = ui.shaped("Progress", bar, ShapeLayout::at({0.5f, 0.5f}, {0.0f, -50.0f}, {480.0f, 60.0f}),
                               ShapeLayout::at({0.5f, 1.0f}, {0.0f, -400.0f}, {360.0f, 60.0f}));
  SceneObject& track = ui.shaped("Track", row.transform(), ShapeLayout::at({0.5f, 0.5f}, {-80.0f, 0.0f}, {300.0f, 20.0f}),
                                 ShapeLayout::at({0.5f, 0.5f}, {-60.0f, 0.0f}, {220.0f, 20.0f}));
  ui.image(track, "Progress_Bar", kTrack).setRaycastTarget(false);
  SceneObject& fill = ui.stretched("Fill", track.transform());
  auto* fillRect = fill.getComponent<engine::RectTransform>();
  fillRect->setAnchorMax({0.0f, 1.0f});
  ui.image(fill, "Progress_Bar", kFill).setRaycastTarget(false);
  SceneObject& count = ui.shaped("ProgressText", row.transform(), ShapeLayout::at({0.5f, 0.5f}, {150.0f, 0.0f}, {160.0f, 60.0f}),
                                 ShapeLayout::at({0.5f, 0.5f}, {115.0f, 0.0f}, {140.0f, 60.0f}));
  out.progress = &row;
  out.progressText = &ui.label(count, "", 42.0f, true, kWhite);
  out.progressFill = fillRect;
}

// The heads-up display: top bar with the level label and restart, and the gear menu with the settings.
game::GamePlayView& buildGamePlayView(UiBuilder& ui, Transform& canvas, SceneObject& music, GameUi& out) {
  SceneObject& root = ui.stretched("GamePlayView", canvas);
  auto& view = root.addComponent<game::GamePlayView>();

  // Across the top; in landscape a column down the left side.
  SceneObject& bar = ui.shaped("TopBar", root.transform(), {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 220.0f}},
                               {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {kLeftColumn, 0.0f}});
  ui.shapedSprite(ui.image(bar, "Top_Bar"), "Top_Bar", "Side_Bar");

  SceneObject& levelLabel =
      ui.shaped("LevelText", bar.transform(), ShapeLayout::at({0.5f, 0.5f}, {0.0f, 34.0f}, {560.0f, 100.0f}),
                ShapeLayout::at({0.5f, 1.0f}, {0.0f, -300.0f}, {380.0f, 100.0f}));
  engine::Text& levelText = ui.label(levelLabel, "", 68.0f, true, kWhite);
  buildProgress(ui, bar.transform(), out);

  SceneObject& restart =
      ui.shaped("RestartButton", bar.transform(), ShapeLayout::at({0.0f, 0.5f}, {120.0f, 6.0f}, {150.0f, 150.0f}),
                ShapeLayout::at({0.5f, 1.0f}, {0.0f, -130.0f}, {150.0f, 150.0f}));
  engine::Button& restartButton = ui.button(restart, "Button_Restart");

  // The menu: the gear first, then its items; it draws the gear above them once it starts.
  SceneObject& menuObject = ui.element("SettingsMenu", root.transform(), {1.0f, 1.0f}, {-120.0f, -104.0f},
                                       {150.0f, 150.0f});
  SceneObject& gear = ui.element("GearButton", menuObject.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
  engine::Button& gearButton = ui.button(gear, "Button_Gear");
  const auto item = [&](const char* name, const char* spriteName) -> engine::Button& {
    SceneObject& o = ui.element(name, menuObject.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    engine::Button& b = ui.button(o, spriteName);
    // Collapsed from the start: transparent under the gear until the menu opens.
    o.getComponent<engine::Image>()->setAlpha(0.0f);
    o.addComponent<SettingsMenuItem>();
    return b;
  };
  engine::Button& soundButton = item("SoundButton", "Button_SoundOn");
  engine::Button& musicButton = item("MusicButton", "Button_MusicOn");
  engine::Button& hapticButton = item("HapticButton", "Button_HapticOn");
  engine::Button& pictureButton = item("PictureButton", "Button_Picture");
  auto& menu = menuObject.addComponent<SettingsMenu>();
  menu.spacing = {0.0f, -175.0f};
  // Running tweens are not stopped by a new click: a collapse as long as the expand ends after it, so
  // a quick second click always leaves the items gathered under the gear.
  menu.rotationDuration = 0.3f;
  menu.expandDuration = 0.3f;
  menu.collapseDuration = 0.3f;
  menu.expandFadeDuration = 0.25f;
  menu.collapseFadeDuration = 0.25f;

  view.RestartButton = &restartButton;
  view.LevelTexts = {&levelText};
  view.HapticOn = ui.sprite("Button_HapticOn");
  view.HapticOff = ui.sprite("Button_HapticOff");
  view.SoundOn = ui.sprite("Button_SoundOn");
  view.SoundOff = ui.sprite("Button_SoundOff");
  view.SoundTracOn = ui.sprite("Button_MusicOn");
  view.SoundTracOff = ui.sprite("Button_MusicOff");
  view.SoundButton = &soundButton;
  view.SoundTracButton = &musicButton;
  view.HapticButton = &hapticButton;
  view.HapticImage = hapticButton.sceneObject().getComponent<engine::Image>();
  view.SoundImage = soundButton.sceneObject().getComponent<engine::Image>();
  view.SoundTracImage = musicButton.sceneObject().getComponent<engine::Image>();
  view.SoundTrack = &music;

  out.gamePlayView = &root;
  out.levelText = &levelText;
  out.restartButton = &restartButton;
  out.gearButton = &gearButton;
  out.soundButton = &soundButton;
  out.musicButton = &musicButton;
  out.hapticButton = &hapticButton;
  out.pictureButton = &pictureButton;
  return view;
}

// The win screen: a light shade fading in over the game, and a compact card beside the finished
// picture (under it in portrait, at its right in landscape): the star with its turning glow, the title
// and the next-level button. Its parts are laid out at their final size over the pop's end scale.
game::WinView& buildWinView(UiBuilder& ui, Transform& canvas, GameUi& out) {
  SceneObject& root = ui.stretched("WinView", canvas);
  auto& view = root.addComponent<game::WinView>();
  SceneObject& dim = ui.stretched("Dim", root.transform());
  ui.image(dim, "White", kShade);
  dim.addComponent<FadeInWhenShown>(kShade.a, kShadeFadeSeconds);

  // The card's centre: under the picture in portrait, in the right column in landscape.
  const glm::vec2 portraitCard{0.0f, 240.0f};
  const glm::vec2 landscapeCard{-kRightColumn * 0.5f, -40.0f};
  const auto part = [&](const char* name, glm::vec2 portraitOffset, glm::vec2 portraitSize, glm::vec2 landscapeOffset,
                        glm::vec2 landscapeSize) -> SceneObject& {
    return ui.shaped(name, root.transform(),
                     ShapeLayout::at({0.5f, 0.0f}, portraitCard + portraitOffset, portraitSize * kWinGrow),
                     ShapeLayout::at({1.0f, 0.5f}, landscapeCard + landscapeOffset, landscapeSize * kWinGrow));
  };

  SceneObject& panel = part("BgImage", {0.0f, 0.0f}, {1000.0f, 290.0f}, {0.0f, 0.0f}, {440.0f, 660.0f});
  ui.shapedSprite(ui.image(panel, "Win_Card"), "Win_Card", "Win_Card_Tall");
  SceneObject& title = ui.shaped("Title", panel.transform(),
                                 ShapeLayout::at({0.5f, 0.5f}, glm::vec2(140.0f, 80.0f) * kWinGrow,
                                                 glm::vec2(660.0f, 90.0f) * kWinGrow),
                                 ShapeLayout::at({0.5f, 0.5f}, glm::vec2(0.0f, -30.0f) * kWinGrow,
                                                 glm::vec2(400.0f, 150.0f) * kWinGrow));
  ui.shapedFontSize(ui.label(title, "Level complete!", 60.0f * kWinGrow, true, kInk), 60.0f * kWinGrow,
                    56.0f * kWinGrow);

  SceneObject& light = part("LightImage", {-330.0f, 5.0f}, {480.0f, 480.0f}, {0.0f, 190.0f}, {440.0f, 440.0f});
  ui.image(light, "Win_Light").setRaycastTarget(false);
  light.addComponent<SlowSpin>(18.0f);
  SceneObject& star = part("WinImage", {-330.0f, 5.0f}, {250.0f, 250.0f}, {0.0f, 190.0f}, {250.0f, 250.0f});
  ui.image(star, "Win_Star").setRaycastTarget(false);

  SceneObject& nextObject = part("NextLevelButton", {140.0f, -56.0f}, {400.0f, 150.0f}, {0.0f, -210.0f}, {360.0f, 150.0f});
  engine::Button& next = ui.button(nextObject, "Button_Green");
  SceneObject& caption = ui.stretched("Label", nextObject.transform());
  ui.label(caption, "Next", 72.0f * kWinGrow, true, kWhite);

  view.NextLevelButton = &next;
  view.WinImage = &star;
  view.BgImage = &panel;
  view.LightImage = &light;
  out.winView = &root;
  out.nextLevelButton = &next;
  return view;
}

game::FailView& buildFailView(UiBuilder& ui, Transform& canvas, GameUi& out) {
  SceneObject& root = ui.stretched("FailView", canvas);
  auto& view = root.addComponent<game::FailView>();
  ui.image(ui.stretched("Dim", root.transform()), "White", kDim);
  SceneObject& panel = ui.element("Panel", root.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 640.0f});
  ui.image(panel, "Panel");
  SceneObject& title = ui.element("Title", panel.transform(), {0.5f, 0.5f}, {0.0f, 150.0f}, {820.0f, 140.0f});
  ui.label(title, "Level failed", 80.0f, true, kInk);
  engine::Button& retry =
      ui.captionButton("RetryButton", root.transform(), {0.0f, -150.0f}, {480.0f, 160.0f}, "Button_Orange", "Retry");
  view.RetryButton = &retry;
  out.failView = &root;
  out.retryButton = &retry;
  return view;
}

}  // namespace

GameUi buildGameUi(engine::Scene& scene) {
  // The presenters bind their views at creation: every reference must be set before any step runs.
  engine::Scene::Construction construction(scene);
  GameUi out;

  // Inactive until the gameplay presenter applies the stored music setting.
  SceneObject& music = scene.createObject("Music");
  music.addComponent<engine::MusicSource>(
      engine::AudioClip::load(scene.engine().appData(), "Sounds/Music.mp3").value_or(engine::AudioClip{}), 0.6f);
  music.setActive(false);
  out.music = &music;

  SceneObject& canvasObject = scene.createObject("Canvas");
  // The UI keeps its size when a phone turns: every screen is laid out for a canvas of at least the
  // reference rectangle in either orientation, portrait or landscape (ShapeLayout).
  canvasObject.addComponent<engine::Canvas>().setScreenMatch(engine::Canvas::ScreenMatch::ShorterSide);
  canvasObject.addComponent<GlyphWarmUp>();
  auto& layout = canvasObject.addComponent<ShapeLayout>();
  const float referenceHeight = canvasObject.getComponent<engine::Canvas>()->referenceResolution().y;
  layout.portraitMargins = {0.0f, 0.0f, tq::vorn::game::kPlacementBandBottom * referenceHeight,
                            (1.0f - tq::vorn::game::kPlacementBandTop) * referenceHeight};
  layout.landscapeMargins = {kLeftColumn + kLandscapeMargin * 0.5f, kRightColumn, kLandscapeMargin, kLandscapeMargin};
  Transform& canvas = canvasObject.transform();
  out.canvas = &canvasObject;
  out.layout = &layout;
  UiBuilder ui(scene, layout);

  game::GamePlayView& gamePlayView = buildGamePlayView(ui, canvas, music, out);
  out.tutorialImage = &ui.hint("TutorialHint", canvas, "Drag the stack onto its place in the picture!");
  out.tutorialImage2 = &ui.hint("TutorialHint2", canvas, "Drop stacks of the same cell on each other!");
  out.demonstrationNotice = &ui.hint("DemonstrationNotice", canvas, "Watch the hand: your turn comes next!");

  // Messages to the player, on a bubble in the free band under the spawn row, over the hints.
  SceneObject& noticeObject = scene.createObject("Notice", &canvas);
  noticeObject.addComponent<engine::RectTransform>().place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 130.0f}, {960.0f, 220.0f});
  auto& notice = noticeObject.addComponent<game::Notice>();
  notice.bubble = &ui.image(noticeObject, "Hint_Bubble");
  notice.bubble->setRaycastTarget(false);
  SceneObject& noticeText = ui.element("Text", noticeObject.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {880.0f, 190.0f});
  notice.label = &ui.label(noticeText, "", 40.0f, true, kInk);
  out.notice = &notice;

  // The version on a small badge of its own, so that it reads the same on every level's background.
  SceneObject& badge = scene.createObject("VersionBadge", &canvas);
  badge.addComponent<engine::RectTransform>().place({0.0f, 0.0f}, {0.0f, 0.0f}, {18.0f, 14.0f}, {210.0f, 64.0f});
  ui.image(badge, "Pill_Label").setRaycastTarget(false);
  SceneObject& version = ui.element("VersionText", badge.transform(), {0.5f, 0.5f}, {0.0f, 3.0f}, {190.0f, 48.0f});
  ui.label(version, "", 32.0f, false, kInk);
  version.addComponent<tq::vorn::framework::utility::AppVersionText>();

  game::WinView& winView = buildWinView(ui, canvas, out);
  game::FailView& failView = buildFailView(ui, canvas, out);

  SceneObject& managerObject = scene.createObject("UIManager");
  auto& manager = managerObject.addComponent<game::UIManager>();
  auto& gamePlay = scene.createObject("GamePlayPresenter", &managerObject.transform()).addComponent<game::GamePlayPresenter>();
  auto& fail = scene.createObject("FailPresenter", &managerObject.transform()).addComponent<game::FailPresenter>();
  SceneObject& winObject = scene.createObject("WinPresenter", &managerObject.transform());
  auto& win = winObject.addComponent<game::WinPresenter>();
  gamePlay.view = &gamePlayView;
  fail.view = &failView;
  win.view = &winView;
  win.audioSource = &winObject.addComponent<engine::AudioSource>();
  win.WinSound = ui.clip("Sounds/Win.mp3");
  manager._gamePlayPresenter = &gamePlay;
  manager._failPresenter = &fail;
  manager._winPresenter = &win;
  out.uiManager = &manager;
  return out;
}

}  // namespace scenes
