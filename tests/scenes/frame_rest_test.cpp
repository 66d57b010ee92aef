// The real game, headless: frame by frame, the engine's word that a frame shows nothing new
// (RenderFrame::atRest) against the draw list itself, compared with the frame before it field by
// field; and the still layer's promise, that while its number stays the same so does what it holds.
// Played the way a player plays: an idle board (the hint's hand comes after ten seconds), a level
// played through by the player bot with a turn of the phone in the middle, the win screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "scenes/play/player_bot.h"
#include "tests/support/game_scene_fixture.h"

namespace {

using engine::RenderFrame;

// What a frame draws, in the order it draws it, as bytes: two frames show the same picture when
// these are equal.
std::string picture(const RenderFrame& f) {
  std::string out;
  const auto put = [&out](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(f.hasCamera);
  put(f.screenSize);
  put(f.clearColor);
  if (f.hasCamera) {
    put(f.view);
    put(f.projection);
  }
  for (const engine::DrawBatch& b : f.batches) {
    put(b.mesh->id());
    put(b.shader);
    put(b.blend);
    for (const auto& t : b.textures) put(t ? t->id() : 0);
    for (const engine::InstanceData& i : b.instances) put(i);
  }
  for (const engine::InstanceData& s : f.shadows) put(s);
  for (const engine::UiQuad& q : f.ui.quads) put(q);
  for (const engine::UiDrawCommand& c : f.ui.commands) put(c.texture ? c.texture->id() : 0);
  return out;
}

// What the frame's still layer holds, one entry a draw or shadow, in no order (opaque draws and
// the strongest shadow at each pixel come out the same in any).
std::vector<std::string> stillPart(const RenderFrame& f) {
  std::vector<std::string> out;
  const auto entry = [](const auto&... values) {
    std::string e;
    (e.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    return e;
  };
  out.push_back(entry(f.view, f.projection));
  for (const engine::DrawBatch& b : f.batches)
    for (std::size_t i = 0; i < b.stillInstances; ++i)
      out.push_back(entry(b.mesh->id(), b.shader, b.textures.front() ? b.textures.front()->id() : 0, b.instances[i]));
  for (std::size_t s = 0; s < f.stillShadows; ++s) out.push_back(entry(f.shadows[s]));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GameFrames, AreAtRestExactlyWhenTheyDrawWhatTheFrameBeforeDrew) {
  testing_support::GameSceneFixture f(PICSTACK_DATA_DIR, 1, 1);
  scenes::PlayerBot bot(f.engine());
  std::string before = picture(f.engine().lastFrame());
  std::map<std::uint64_t, std::vector<std::string>> layers;
  int rest = 0, moving = 0, wrong = 0;
  const auto step = [&](bool play) {
    if (play) bot.tick();
    f.t.frame();
    const RenderFrame& frame = f.engine().lastFrame();
    const std::string now = picture(frame);
    const bool same = now == before;
    if (frame.atRest != same && ++wrong <= 5)
      ADD_FAILURE() << "frame " << f.engine().time().frameCount() << ": the engine says "
                    << (frame.atRest ? "at rest" : "changed") << ", the draw list " << (same ? "is the same" : "changed");
    (same ? rest : moving) += 1;
    before = now;
    if (frame.stillScene != 0) {
      const auto [it, made] = layers.emplace(frame.stillScene, stillPart(frame));
      if (!made && it->second != stillPart(frame) && ++wrong <= 5)
        ADD_FAILURE() << "frame " << f.engine().time().frameCount() << ": layer " << frame.stillScene << " changed";
    }
  };
  // Untouched for eleven seconds: the deal settles, the board rests, the hint's hand comes.
  for (int i = 0; i < 660; ++i) step(false);
  const int idleRest = rest;
  EXPECT_GT(idleRest, 450) << "most of ten untouched seconds draw nothing";
  EXPECT_GT(moving, 40) << "the deal and the hint's hand move";
  for (int i = 0; i < 6000 && bot.levelsWon() == 0; ++i) {
    // The phone turns halfway through.
    if (bot.reports().size() == 1 && bot.reports().back().drops == 3 && f.t.backend.screenSize().x == 1080)
      f.t.backend.setScreenSize({1920, 1080});
    step(true);
  }
  ASSERT_EQ(bot.levelsWon(), 1) << bot.problem();
  EXPECT_EQ(f.t.backend.screenSize(), glm::ivec2(1920, 1080));
  // The win screen comes three seconds after the last cell.
  for (int i = 0; i < 300; ++i) step(false);
  EXPECT_GT(layers.size(), 5u);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
