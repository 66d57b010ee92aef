// What answers a player's touch in the game scene, played through the headless finger scripts: the
// glow of the slot that would take a held stack, the pulse of a refused stack's own cell, the sounds
// and haptic tick of picking up and of an accepted or refused drop, and the click of the buttons, each
// in the frame of its touch and only while its stored setting is exactly 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_devices.h"
#include "engine/haptics/haptics_device.h"
#include "engine/store/key_value_store.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/drag/DemonstrationNotice.h"
#include "tests/game/drag/touch_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/ease_curves.h"

namespace {

using namespace touch_testing;
namespace curves = testing_support::curves;

// Level 0's picture makes 3 x 4 cells and three spawn slots. Stacks A (types 1, 2, 3) and B (4, 5)
// both belong to cell 0 and are dealt onto spawn slots 0 and 1; spawn slot 2 stays empty. Cell 1
// starts with a stack of its own (types 1, 2) standing on it.
const char* const kTwoStacksOfCellZero =
    R"({"Type": 0, "FullSlots": [[1, 2, 1]], "LevelData": [[1, 2, 3, 0], [4, 5, 0]]})";

class TouchFeedback : public ::testing::Test {
 protected:
  TouchFeedback() : s(0, 1, {{0, kTwoStacksOfCellZero}}) {}

  void SetUp() override {
    ASSERT_TRUE(s.ready());
    ASSERT_EQ(s.board->_parentPiecesTutorial.size(), 2u);
    ASSERT_TRUE(s.spawn(2) && !s.spawn(2)->piece);
    s.frames(30);  // the stacks have grown in
  }

  // Sound and Haptic as a saved game holds them.
  void store(int sound, int haptic) {
    s.engine().store().setInt("Sound", sound);
    s.engine().store().setInt("Haptic", haptic);
  }
  std::vector<std::string> clipsPlayed() {
    std::vector<std::string> out;
    for (const auto& play : s.backend().audio().oneShots()) out.push_back(play.clip);
    return out;
  }
  // The volume of each one-shot played so far, in order.
  std::vector<float> volumesPlayed() {
    std::vector<float> out;
    for (const auto& play : s.backend().audio().oneShots()) out.push_back(play.volume);
    return out;
  }
  void forgetPlays() {
    s.backend().audio().clear();
    s.backend().haptics().clear();
  }

  engine::CaptureSink log{true};
  TouchScene s;
};

// A finger carries stack A from slot to slot and rests over each: the glow shows exactly over the
// slots that would take A, and is gone once the finger lets go.
TEST_F(TouchFeedback, TheSlotUnderAHeldStackGlowsExactlyWhenItWouldTakeTheStack) {
  Piece* a = s.stack(0);
  ASSERT_NE(a, nullptr);
  struct Stop {
    const char* what;
    glm::vec2 at;
    Slot* glowing;  // the slot that glows, or null for none
  };
  const glm::vec2 offBoard = s.screenOf(s.cell(0)->transform().position() + glm::vec3(-2.5f, 0.0f, 0.5f));
  const std::vector<Stop> stops{
      {"its own spawn slot, which it left", s.centreOf(*s.spawn(0)), s.spawn(0)},
      {"its own empty cell", s.centreOf(*s.cell(0)), s.cell(0)},
      {"another cell's empty slot", s.centreOf(*s.cell(2)), nullptr},
      {"an empty spawn slot", s.centreOf(*s.spawn(2)), s.spawn(2)},
      {"another cell's slot with that cell's stack on it", s.centreOf(*s.cell(1)), nullptr},
      {"a spawn slot with a stack of its own cell", s.centreOf(*s.spawn(1)), s.spawn(1)},
      {"beside the board", offBoard, nullptr},
  };
  FingerScript script;
  script.down(s.centreOf(*s.spawn(0))).hold(3);
  std::vector<int> restsAt{script.frameCount()};
  for (std::size_t i = 1; i < stops.size(); ++i) restsAt.push_back(script.dragTo(stops[i].at, 8).hold(4).frameCount());
  script.up();
  s.backend().play(script);

  const engine::SceneObject* glow = s.highlight->HoverGlow();
  ASSERT_NE(glow, nullptr);
  int ran = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    s.frames(restsAt[i] - ran);
    ran = restsAt[i];
    SCOPED_TRACE(stops[i].what);
    ASSERT_TRUE(s.drag->isTouching());
    EXPECT_EQ(s.highlight->HoveredSlot(), stops[i].glowing);
    EXPECT_EQ(glow->activeSelf(), stops[i].glowing != nullptr);
    if (stops[i].glowing) {
      const glm::vec3 centre = stops[i].glowing->transform().position() + kCellCentre;
      EXPECT_LT(glm::distance(glm::vec2(glow->transform().position().x, glow->transform().position().z),
                              glm::vec2(centre.x, centre.z)),
                1e-4f);
    }
  }
  s.frame();  // the finger comes up over the board's edge: the stack flies back
  EXPECT_FALSE(s.drag->isTouching());
  EXPECT_EQ(s.highlight->HoveredSlot(), nullptr);
  EXPECT_FALSE(glow->activeSelf());
  s.frames(60);
  EXPECT_EQ(a->slot.get(), s.spawn(0)) << "the highlight changed where the stack went";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// Held over a slot that takes it, the glow breathes: from seven tenths of its strength to all of it
// and back, once every 1.1 s.
TEST_F(TouchFeedback, TheGlowUnderAHeldStackBreathesBetweenSevenTenthsAndAllOfItsStrength) {
  s.backend().play(FingerScript().down(s.centreOf(*s.spawn(0))).dragTo(s.centreOf(*s.cell(0)), 8).hold(150).up());
  s.frames(12);
  const engine::SceneObject* glow = s.highlight->HoverGlow();
  ASSERT_NE(glow, nullptr);
  const engine::SceneObject* fill = glow->transform().find("Fill") ? &glow->transform().find("Fill")->sceneObject() : nullptr;
  ASSERT_NE(fill, nullptr);
  const auto* renderer = fill->getComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->sharedMaterial());
  const float full = s.highlight->_hoverColor.a * renderer->sharedMaterial()->mainColor().a;
  float least = 1e9f, most = 0.0f;
  for (int frame = 0; frame < 67; ++frame) {
    ASSERT_EQ(s.highlight->HoveredSlot(), s.cell(0));
    const float alpha = renderer->drawnMaterial()->mainColor().a / full;
    least = std::min(least, alpha);
    most = std::max(most, alpha);
    s.frame();
  }
  EXPECT_NEAR(most, 1.0f, 0.01f);
  EXPECT_NEAR(least, 0.7f, 0.01f);
}

// A refused stack flies back for 12 frames; in the frame it is home its own cell starts to pulse, and
// the pulse is over 0.8 s later. An accepted drop pulses nothing.
TEST_F(TouchFeedback, AfterARefusedDropTheStacksOwnCellPulsesOnceTheStackIsBack) {
  Piece* b = s.stack(1);
  ASSERT_NE(b, nullptr);
  s.backend().play(FingerScript().down(s.centreOf(*s.spawn(1))).dragTo(s.centreOf(*s.cell(2)), 8).hold(3).up());
  s.frames(13);  // the finger is up in this frame
  ASSERT_FALSE(s.drag->isTouching());
  int back = 0;
  while (!s.highlight->PulsingSlot() && back < 30) {
    EXPECT_GT(glm::distance(b->transform().position(), s.spawn(1)->transform().position()), 1e-4f)
        << "the stack is home " << back << " frames after the release, and nothing pulses";
    s.frame();
    ++back;
  }
  EXPECT_EQ(back, kFlightFrames) << "the pulse does not start as the stack gets back";
  EXPECT_EQ(s.highlight->PulsingSlot(), s.cell(0)) << "the pulse is not on the stack's own cell";
  EXPECT_LT(glm::distance(b->transform().position(), s.spawn(1)->transform().position()), 1e-4f);
  const engine::SceneObject* pulse = s.highlight->PulseGlow();
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->activeSelf());
  // Home, the stack shakes its head: side to side, three times in 0.35 s, dying away, all its pieces as one.
  const glm::vec3 home = s.spawn(1)->transform().position();
  const auto expectShake = [&](int k) {
    const double t = k / 21.0;
    const double offset = 0.08 * std::sin(2.0 * curves::kPi * 3.0 * t) * (1.0 - t);
    std::vector<const Piece*> pieces{b};
    for (const auto& p : b->ContainPiece) pieces.push_back(p.get());
    for (const Piece* p : pieces) {
      EXPECT_NEAR(p->transform().position().x - home.x, offset, 1e-4) << "frame " << k << " of the shake";
      EXPECT_NEAR(p->transform().position().z, home.z, 1e-5) << "only side to side";
    }
  };
  for (int k = 1; k <= 21; ++k) {
    s.frame();
    if (k == 2 || k == 5 || k == 9 || k == 16 || k == 21) expectShake(k);
  }
  s.frames(47 - 21);
  EXPECT_EQ(s.highlight->PulsingSlot(), s.cell(0)) << "over before 0.8 s";
  s.frames(1);
  EXPECT_EQ(s.highlight->PulsingSlot(), nullptr) << "still pulsing after 0.8 s";
  EXPECT_FALSE(pulse->activeSelf());

  // Accepted, on its own cell: nothing pulses.
  s.backend().play(FingerScript().down(s.centreOf(*s.spawn(1))).dragTo(s.centreOf(*s.cell(0)), 8).hold(3).up());
  for (int i = 0; i < 100; ++i) {
    s.frame();
    ASSERT_EQ(s.highlight->PulsingSlot(), nullptr) << "frame " << i;
  }
  EXPECT_EQ(b->slot.get(), s.cell(0));
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// A finger that takes the refused stack while it shakes ends the shake in that frame: the stack is
// taken from its home, none of its pieces left aside.
TEST_F(TouchFeedback, APickUpDuringTheMissShakeEndsItWithTheStackWhole) {
  Piece* b = s.stack(1);
  ASSERT_NE(b, nullptr);
  s.backend().play(FingerScript().down(s.centreOf(*s.spawn(1))).dragTo(s.centreOf(*s.cell(2)), 8).hold(3).up());
  s.frames(13 + kFlightFrames + 3);
  const glm::vec3 home = s.spawn(1)->transform().position();
  ASSERT_GT(std::abs(b->transform().position().x - home.x), 0.01f) << "not shaking";
  s.backend().play(FingerScript().down(s.centreOf(*s.spawn(1))).hold(30).up());
  s.frame();
  ASSERT_TRUE(s.drag->isTouching());
  EXPECT_NEAR(b->transform().position().x, home.x, 1e-5f);
  for (const auto& p : b->ContainPiece) EXPECT_NEAR(p->transform().position().x, home.x, 1e-5f);
  // Let go where it was taken: it flies home and stands there whole.
  s.frames(80);
  EXPECT_EQ(b->slot.get(), s.spawn(1));
  EXPECT_LT(glm::distance(b->transform().position(), home), 1e-4f);
  for (const auto& p : b->ContainPiece) EXPECT_LT(glm::distance(p->transform().position(), home), 1e-4f);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

struct SettingsCase {
  int sound;
  int haptic;
};

// Each answer in the frame of its touch: the pick-up's sound and tick in the frame the finger goes
// down, the refusal's or the accepted drop's in the frame it comes up, the click in the frame the
// button is let go. Only a stored 1 is on.
TEST_F(TouchFeedback, EachAnswerPlaysInTheFrameOfItsTouchWhileItsSettingIsOne) {
  for (const SettingsCase c : {SettingsCase{1, 1}, SettingsCase{0, 0}, SettingsCase{2, 2}, SettingsCase{-1, -1},
                               SettingsCase{1, 0}, SettingsCase{0, 1}}) {
    SCOPED_TRACE("Sound " + std::to_string(c.sound) + ", Haptic " + std::to_string(c.haptic));
    store(c.sound, c.haptic);
    const auto sounds = [&](std::vector<std::string> clips) {
      return c.sound == 1 ? clips : std::vector<std::string>{};
    };
    const int tick = c.haptic == 1 ? 1 : 0;
    forgetPlays();

    // B is taken, carried over another cell's stack and let go: refused.
    Piece* b = s.stack(1);
    ASSERT_NE(b, nullptr);
    s.backend().play(FingerScript().down(s.centreOf(*s.spawn(1))).dragTo(s.centreOf(*s.cell(1)), 8).up());
    s.frame();
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp"})) << "in the frame of the press";
    EXPECT_EQ(s.backend().haptics().count(engine::HapticPreset::LightImpact), tick);
    s.frames(8);
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp"})) << "while the stack is carried";
    s.frame();
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp", "Refuse"})) << "in the frame of the release";
    s.frames(kFlightFrames + 30);
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp", "Refuse"})) << "the return lands silently";
    if (c.sound == 1) {
      EXPECT_EQ(volumesPlayed(), (std::vector<float>{0.6f, 0.8f}));
    }
    EXPECT_EQ(b->slot.get(), s.spawn(1));

    // A is carried to the empty spawn slot, which takes it: the soft sound as the finger lets go.
    forgetPlays();
    Piece* a = s.stack(0);
    ASSERT_NE(a, nullptr);
    Slot* from = a->slot.get();
    Slot* to = from == s.spawn(0) ? s.spawn(2) : s.spawn(0);
    s.backend().play(FingerScript().down(s.centreOf(*from)).dragTo(s.centreOf(*to), 8).up());
    s.frames(9);
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp"})) << "before the release";
    s.frame();
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp", "Land"})) << "in the frame of the release";
    s.frames(kFlightFrames + 30);
    EXPECT_EQ(clipsPlayed(), sounds({"PickUp", "Land"})) << "the landing itself adds nothing";
    if (c.sound == 1) {
      EXPECT_EQ(volumesPlayed(), (std::vector<float>{0.6f, 0.7f}));
    }
    EXPECT_EQ(a->slot.get(), to);
    EXPECT_EQ(s.backend().haptics().count(engine::HapticPreset::LightImpact), tick);

    // The gear button: the click in the frame the finger comes up on it, at the click's volume.
    forgetPlays();
    s.backend().tap(s.control("GearButton"));
    s.frame();
    EXPECT_EQ(clipsPlayed(), std::vector<std::string>{}) << "a press alone clicks nothing";
    s.frame();
    EXPECT_EQ(clipsPlayed(), sounds({"Click"}));
    if (c.sound == 1) {
      EXPECT_FLOAT_EQ(s.backend().audio().oneShots().back().volume, 0.7f);
    }
    s.frames(40);  // the menu opens
    s.backend().tap(s.control("GearButton"));
    s.frames(40);  // and closes again
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The sound button clicks with the setting it has just made: turning the sound on clicks, turning it
// off does not.
TEST_F(TouchFeedback, TheSoundButtonClicksWhenItTurnsTheSoundOn) {
  store(2, 0);
  s.backend().tap(s.control("GearButton"));
  s.frames(45);
  forgetPlays();
  s.backend().tap(s.control("SoundButton"));
  s.frames(2);
  EXPECT_EQ(s.engine().store().getInt("Sound"), 1);
  EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"Click"});
  s.backend().tap(s.control("SoundButton"));
  s.frames(2);
  EXPECT_EQ(s.engine().store().getInt("Sound"), 0);
  EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"Click"}) << "turning the sound off clicked";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

namespace {

// The first game's demonstration, with touches during it: each is answered by the notice in its own
// frame, and the demonstration runs as it would untouched, fingers off until its hand-over.
struct Demonstration {
  // Frames from the start to the hand-over, and where the demonstrated stack stands then.
  int handOverFrame = -1;
  Slot* demonstratedOn = nullptr;
};

Demonstration runDemonstration(TouchScene& s, const std::function<void(int frame)>& touch) {
  Demonstration run;
  Piece* demonstrated = s.stack(0);
  for (int frame = 1; frame < 600 && run.handOverFrame < 0; ++frame) {
    touch(frame);
    s.frame();
    if (!s.tutorial->isDemonstrating()) run.handOverFrame = frame;
  }
  run.demonstratedOn = demonstrated ? demonstrated->slot.get() : nullptr;
  return run;
}

TEST(DemonstrationTouch, ATouchIsAnsweredInItsFrameAndChangesNeitherTheTimeLineNorTheFingersOff) {
  engine::CaptureSink log(true);
  TouchScene untouched(0, 0);
  ASSERT_TRUE(untouched.ready());
  const Demonstration reference = runDemonstration(untouched, [](int) {});
  ASSERT_GT(reference.handOverFrame, 0);

  TouchScene s(0, 0);
  ASSERT_TRUE(s.ready());
  auto* notice = s.engine().scene().findObjectOfType<tq::vorn::game::DemonstrationNotice>();
  ASSERT_NE(notice, nullptr);
  Piece* other = s.stack(1);
  ASSERT_NE(other, nullptr);
  const glm::vec2 onOther = s.centreOf(*other->slot);
  std::vector<int> answered;
  const Demonstration touched = runDemonstration(s, [&](int frame) {
    // A tap while the hand grows in, and a long press on another stack while it drags.
    if (frame == 40) s.backend().tap(onOther);
    if (frame == 200) s.backend().play(FingerScript().down(onOther).hold(40).dragTo(onOther + glm::vec2(0, 80), 10).up());
    // Each answered in its frame (the one before this).
    if ((frame == 41 || frame == 201) && notice->IsShowing()) answered.push_back(frame - 1);
    EXPECT_FALSE(s.engine().input().enabled() && s.tutorial->isDemonstrating()) << "fingers on in frame " << frame;
  });
  EXPECT_EQ(answered, (std::vector<int>{40, 200}));
  EXPECT_EQ(touched.handOverFrame, reference.handOverFrame) << "the touches moved the demonstration's time line";
  ASSERT_TRUE(touched.demonstratedOn && reference.demonstratedOn);
  EXPECT_EQ(touched.demonstratedOn->SlotId, reference.demonstratedOn->SlotId);
  EXPECT_EQ(other->slot.get(), s.spawn(1)) << "a finger moved a stack during the demonstration";
  EXPECT_FALSE(notice->IsShowing()) << "the notice stays at the hand-over";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(DemonstrationTouch, TheNoticeShowsInTheFrameOfTheTouchForAFewSecondsAndNotForAButton) {
  engine::CaptureSink log(true);
  TouchScene s(0, 0);
  ASSERT_TRUE(s.ready());
  auto* notice = s.engine().scene().findObjectOfType<tq::vorn::game::DemonstrationNotice>();
  ASSERT_NE(notice, nullptr);
  s.frames(20);
  // The gear is the gear's: it opens the menu, and no notice shows.
  s.backend().tap(s.control("GearButton"));
  s.frames(3);
  EXPECT_FALSE(notice->IsShowing());
  s.backend().tap(s.centreOf(*s.spawn(1)));
  s.frame();
  EXPECT_TRUE(notice->IsShowing()) << "not in the frame of the touch";
  EXPECT_FALSE(s.engine().input().enabled()) << "the demonstration's fingers-off ended";
  // Another touch while it shows: its 2.5 s count from that touch.
  s.frames(89);
  EXPECT_TRUE(notice->IsShowing());
  s.backend().tap(s.centreOf(*s.spawn(1)));
  s.frame();
  s.frames(60);
  EXPECT_TRUE(notice->IsShowing()) << "gone 2.5 s after the first touch, though another came since";
  s.frames(89);
  EXPECT_TRUE(notice->IsShowing());
  s.frames(2);
  EXPECT_FALSE(notice->IsShowing()) << "still there 2.5 s after the touch";
  EXPECT_TRUE(s.tutorial->isDemonstrating()) << "the demonstration went on meanwhile";
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

namespace {

// The pulse of a refused stack's cell must stand out from the picture around that cell, on every
// cell of every level: where its bright edge washes out on a light picture, its dark frame shows.
// What the shaders draw there, modelled from them: the edge is added to the picture (the neon core:
// its colour times 1.7 plus 0.35 of white), the frame laid over it with its alpha; an empty cell
// shows the picture faded (the ghost well), a filled one the picture itself. Each of the four sides
// of a cell is judged by the mean of the picture along it, a tenth of the cell deep.
TEST(PulseContrast, TheMissPulseStandsOutAlongEveryEdgeOfEveryCellOfEveryLevel) {
  engine::CaptureSink log(true);
  TouchScene s(0, 1);
  ASSERT_TRUE(s.ready());
  const engine::Color edge = s.highlight->_pulseColor;
  const engine::Color frame = s.highlight->_outlineColor;
  constexpr float kVisible = 3.0f;
  const auto added = [](const engine::Color& c, const engine::Color& light) {
    return engine::Color{std::min(1.0f, c.r + light.r * 1.7f + 0.35f), std::min(1.0f, c.g + light.g * 1.7f + 0.35f),
                         std::min(1.0f, c.b + light.b * 1.7f + 0.35f), 1.0f};
  };
  const auto ghost = [](const engine::Color& c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const auto fade = [&](float v, float lift) { return (grey + (v - grey) * 0.45f) * 0.76f + lift; };
    return engine::Color{fade(c.r, 0.17f), fade(c.g, 0.18f), fade(c.b, 0.20f), 1.0f};
  };
  for (int level = 0; level < 20; ++level) {
    char name[64];
    std::snprintf(name, sizeof name, "Pictures/Level_%02d.jpg", level);
    const auto picture = engine::Texture::load(std::filesystem::path(PICSTACK_DATA_DIR) / name);
    ASSERT_TRUE(picture) << name;
    const int cell = 128, columns = picture->width() / cell, rows = picture->height() / cell, band = cell / 10;
    float worst = 1e9f;
    for (int r = 1; r + 1 < rows; ++r)
      for (int c = 1; c + 1 < columns; ++c)
        for (int side = 0; side < 4; ++side) {
          engine::Color sum{0, 0, 0, 1};
          int n = 0;
          for (int i = 0; i < cell; i += 2)
            for (int d = 0; d < band; ++d) {
              const int x = c * cell + (side == 0 ? d : side == 1 ? cell - 1 - d : i);
              const int y = r * cell + (side == 2 ? d : side == 3 ? cell - 1 - d : i);
              const engine::Color p = picture->pixel(x, y);
              sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, 1};
              ++n;
            }
          const engine::Color mean{sum.r / n, sum.g / n, sum.b / n, 1};
          for (const engine::Color& under : {mean, ghost(mean)}) {
            const float shown = std::max(testing_support::contrastRatio(added(under, edge), under),
                                         testing_support::contrastRatio(testing_support::over(frame, under), under));
            worst = std::min(worst, shown);
          }
        }
    EXPECT_GE(worst, kVisible) << name << ": the pulse barely shows on some cell";
    std::printf("level %2d: the pulse stands out at %.1f:1 or more\n", level, worst);
  }
}

}  // namespace
