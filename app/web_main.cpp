// picstack in the browser: the game on the page's canvas, driven by the browser's animation frames,
// reading the data folder the page fills in the module's file system (what the first board needs
// before the game starts, the rest while it plays) and keeping progress in the page's storage. A
// frame that waits for a file still on its way holds the game, behind the page's loading screen,
// until the file is in. The page's query string gives the options (web_query.h).

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/web_query.h"
#include "engine/backend/web/console_sink.h"
#include "engine/backend/web/js_imports.h"
#include "engine/backend/web/web_backend.h"
#include "engine/backend/web/web_incoming.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/board/DragLevelManager.h"
#include "scenes/play/autoplay.h"
#include "scenes/play/scene_probe.h"
#include "scenes/scenes.h"

namespace {

// Where the page puts the data folder (page/delivery.js), and the folder the store's keys are named after.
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
  bool gameShown = false;
  bool boardShown = false;
  // The data files the last frame waited for, while the game is held for them.
  std::vector<std::string> waitingFor;
  FrameTimes times;
};

// The page's one game: the browser calls the frame loop and the probe with no context of their own.
WebGame* game = nullptr;

void stop(const std::string& why) {
  engine::log::error("picstack stopped: " + why);
  emscripten_cancel_main_loop();
  picstack_page_fail(("The game stopped: " + why).c_str());
}

// The page notes the first frame drawn of the game scene (its loading screen goes) and the first that
// shows a level's board (the start-up figure). `scene`: the scene the frame ran.
void noteShown(WebGame& g, int scene) {
  if (!g.gameShown && scene == scenes::kGameScene) {
    g.gameShown = true;
    picstack_page_event("first-frame");
  }
  if (g.boardShown) return;
  const auto* board = g.engine->scene().findObjectOfType<tq::vorn::game::DragLevelManager>();
  if (!board || board->_pieces.empty()) return;
  g.boardShown = true;
  picstack_page_event("board");
}

// Holds the game for the files a frame waits for: no frame runs, and the page shows its loading
// screen with them.
void holdFor(WebGame& g, const std::vector<std::string>& files) {
  g.waitingFor = files;
  g.backend->holdFrames(true);
  picstack_page_wait(nlohmann::json(files).dump().c_str());
}

// Whether the game is still held; once every file it waited for is in, it goes on.
bool held(WebGame& g) {
  if (g.waitingFor.empty()) return false;
  const engine::IncomingFiles& incoming = g.engine->appData().incoming();
  std::erase_if(g.waitingFor, [&](const std::string& name) { return !incoming.find(name); });
  if (!g.waitingFor.empty()) return true;
  g.backend->holdFrames(false);
  picstack_page_wait("[]");
  return false;
}

void frame(void* user) {
  WebGame& g = *static_cast<WebGame*>(user);
  if (held(g) || !g.backend->frameDue(g.engine->time().targetFrameRate())) return;
  // The engine logs and goes on where it can; what still escapes ends the game with a message.
  try {
    const double begin = emscripten_get_now();
    const int scene = g.engine->scenes().activeIndex();
    if (g.autoplay && !g.autoplay->done()) g.autoplay->step();
    else g.engine->runFrame();
    g.times.add(emscripten_get_now() - begin);
    const std::vector<std::string>& waiting = g.engine->lastFrame().waitingFor;
    if (waiting.empty()) noteShown(g, scene);
    else holdFor(g, waiting);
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

// For the page's benchmark and tests: the main-thread time of the last frames (up to 600), as JSON
// {"frames": n, "medianMs": m, "p95Ms": p, "renderMs": r, "drawCalls": d, "engineFrames": e,
// "drawnFrames": w, "restFrames": s}, where renderMs and drawCalls are the last drawn frame's GL time
// and draw calls, and the last three count the engine's frames so far, those drawn with WebGL and
// those that showed nothing new and drew nothing. The GPU's own work runs beside it in the browser.
extern "C" EMSCRIPTEN_KEEPALIVE const char* picstack_frame_stats() {
  static std::string text;
  if (!game) return "{}";
  std::vector<double> ms = game->times.ms;
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) { return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
  const engine::RenderStats& stats = game->backend->renderStats();
  text = fmt::format(R"({{"frames": {}, "medianMs": {:.3f}, "p95Ms": {:.3f}, "renderMs": {:.3f}, "drawCalls": {}, )"
                     R"("engineFrames": {}, "drawnFrames": {}, "restFrames": {}}})",
                     ms.size(), at(0.5), at(0.95), stats.renderMs, stats.drawCalls, game->engine->time().frameCount(),
                     stats.frames, stats.framesAtRest);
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
  engine::connectPageFetcher(game->engine->appData().incoming());
  scenes::registerScenes(game->engine->scenes());
  game->engine->scenes().load(scenes::kLaunchScene);
  game->engine->scenes().applyPendingLoad();
  if (options.autoplay) game->autoplay = std::make_unique<scenes::Autoplay>(*game->engine, *options.autoplay, 0, stdout);
  // Rate 0: every animation frame of the browser; the backend's clock keeps the game's target rate.
  emscripten_set_main_loop_arg(frame, game, 0, EM_FALSE);
  return 0;
}
