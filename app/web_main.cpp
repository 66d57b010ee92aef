// picstack in the browser: the game on the page's canvas, driven by the browser's animation frames,
// reading the data folder the page preloaded into the module's file system and keeping progress in
// the page's storage. The page's query string gives the options (web_query.h).

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/web_query.h"
#include "engine/backend/web/console_sink.h"
#include "engine/backend/web/js_imports.h"
#include "engine/backend/web/web_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/board/DragLevelManager.h"
#include "scenes/play/autoplay.h"
#include "scenes/play/scene_probe.h"
#include "scenes/scenes.h"

namespace {

// Where the page's preload puts the data folder, and the folder the store's keys are named after.
constexpr const char* kDataPath = "/data";
constexpr const char* kUserPath = "/picstack";

// How long the last engine frames took on the main thread, for the page's benchmark.
struct FrameTimes {
  static constexpr std::size_t kKept = 600;
  std::vector<double> ms;
  std::size_t next = 0;

  void add(double value) {
    if (ms.size() < kKept) ms.push_back(value);
    else ms[next] = value;
    next = (next + 1) % kKept;
  }
};

struct WebGame {
  std::unique_ptr<engine::WebBackend> backend;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<scenes::Autoplay> autoplay;
  bool boardShown = false;
  FrameTimes times;
};

// The page's one game: the browser calls the frame loop and the probe with no context of their own.
WebGame* game = nullptr;

void stop(const std::string& why) {
  engine::log::error("picstack stopped: " + why);
  emscripten_cancel_main_loop();
  picstack_page_fail(("The game stopped: " + why).c_str());
}

// The page notes the first frame that shows a level's board: the start-up figure.
void noteBoard(WebGame& g) {
  if (g.boardShown) return;
  const auto* board = g.engine->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
  if (!board || board->_pieces.empty()) return;
  g.boardShown = true;
  picstack_page_event("board");
}

void frame(void* user) {
  WebGame& g = *static_cast<WebGame*>(user);
  if (!g.backend->frameDue(g.engine->time().targetFrameRate())) return;
  // The engine logs and goes on where it can; what still escapes ends the game with a message.
  try {
    const double begin = emscripten_get_now();
    if (g.autoplay && !g.autoplay->done()) g.autoplay->step();
    else g.engine->runFrame();
    g.times.add(emscripten_get_now() - begin);
    noteBoard(g);
  } catch (const std::exception& e) {
    stop(e.what());
  } catch (...) {
    stop("a non-standard exception");
  }
}

std::string pageQuery() {
  char* text = picstack_page_query();
  std::string query = text ? text : "";
  std::free(text);
  return query;
}

}  // namespace

// For the page's tests: the game scene as scenes::probeScene describes it, as JSON; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* picstack_probe() {
  static std::string text;
  text = game ? scenes::probeScene(*game->engine) : "{}";
  return text.c_str();
}

// For the page's benchmark: the main-thread time of the last frames (up to 600), as JSON
// {"frames": n, "medianMs": m, "p95Ms": p, "renderMs": r, "drawCalls": d}, where the last two are the
// last frame's GL time and draw calls. The GPU's own work runs beside it in the browser.
extern "C" EMSCRIPTEN_KEEPALIVE const char* picstack_frame_stats() {
  static std::string text;
  if (!game) return "{}";
  std::vector<double> ms = game->times.ms;
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) { return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
  const engine::RenderStats& stats = game->backend->renderStats();
  text = fmt::format(R"({{"frames": {}, "medianMs": {:.3f}, "p95Ms": {:.3f}, "renderMs": {:.3f}, "drawCalls": {}}})", ms.size(),
                     at(0.5), at(0.95), stats.renderMs, stats.drawCalls);
  return text.c_str();
}

int main() {
  static engine::ConsoleSink console;
  engine::log::setSink(&console);
  const app::WebOptions options = app::parseWebQuery(pageQuery());
  for (const std::string& warning : options.warnings) engine::log::warning(warning);

  std::string why;
  std::unique_ptr<engine::WebBackend> backend = engine::WebBackend::create({}, &why);
  if (!backend) {
    engine::log::error("the game cannot start: " + why);
    picstack_page_fail(("This browser cannot show the game: " + why + ".").c_str());
    return 1;
  }
  engine::EngineOptions engineOptions;
  engineOptions.dataPath = kDataPath;
  engineOptions.userPath = kUserPath;
  game = new WebGame;
  game->backend = std::move(backend);
  game->engine = std::make_unique<engine::Engine>(*game->backend, engineOptions);
  scenes::registerScenes(game->engine->scenes());
  game->engine->scenes().load(scenes::kLaunchScene);
  game->engine->scenes().applyPendingLoad();
  if (options.autoplay) game->autoplay = std::make_unique<scenes::Autoplay>(*game->engine, *options.autoplay, 0, stdout);
  // Rate 0: every animation frame of the browser; the backend's clock keeps the game's target rate.
  emscripten_set_main_loop_arg(frame, game, 0, EM_FALSE);
  return 0;
}
