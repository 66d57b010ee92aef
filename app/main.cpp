// picstack: the game's executable. Parses the command line, picks a backend and runs the frame loop.

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/screenshot.h"
#include "engine/backend/headless/headless_backend.h"
#if PICSTACK_HAS_SDL
#include "engine/backend/sdl/sdl_backend.h"
#endif
#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/board/PlayerLevelImport.h"
#include "game/model/GameModel.h"
#include "scenes/play/autoplay.h"
#include "scenes/scenes.h"

namespace {

// The exit status of a command line the game cannot play: unknown options, a picture it cannot use.
constexpr int kRefusedStatus = 2;

// Registers the game's scenes and builds the launch scene, so the first frame already runs it.
void loadFirstScene(engine::Engine& engine) {
  scenes::registerScenes(engine.scenes());
  engine.scenes().load(scenes::kLaunchScene);
  engine.scenes().applyPendingLoad();
}

// Makes the level of --picture, which the game scene then builds first; false, with the reason on
// standard error, when the picture cannot be played.
bool givePicture(engine::Engine& engine, const app::Options& options) {
  if (!options.picture) return true;
  tq::vorn::game::GameModel model(engine);
  std::optional<tq::vorn::game::PlayerBoardSize> board;
  if (options.boardRows && options.boardColumns) board = tq::vorn::game::PlayerBoardSize{*options.boardRows, *options.boardColumns};
  const engine::GivenFile file{*options.picture, options.picture->filename().string(), {}};
  const tq::vorn::game::PictureImport import = tq::vorn::game::ImportPlayerPicture(engine, model, file, board);
  if (!import.ok) std::fprintf(stderr, "picstack: %s\n", import.message.c_str());
  return import.ok;
}

// What the game starts with, or the exit status of a start that cannot be made.
std::optional<int> startGame(engine::Engine& engine, const app::Options& options) {
  if (!givePicture(engine, options)) return kRefusedStatus;
  loadFirstScene(engine);
  return std::nullopt;
}

// The running executable: argv[0] may be a bare name found through PATH, so ask the system first.
std::filesystem::path executablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(argv0) : self;
}

// Runs the frames the options ask for: an autoplay of N levels, N frames, or until the window closes.
int play(engine::Engine& engine, const app::Options& options, long long defaultFrames) {
  if (options.autoplay) {
    const long long maxFrames = options.frames > 0 ? options.frames : 0;
    const scenes::AutoplayResult result = scenes::runAutoplay(engine, *options.autoplay, maxFrames, stdout);
    return result.levelsWon == *options.autoplay ? 0 : 1;
  }
  engine.run(options.frames < 0 ? defaultFrames : options.frames);
  return 0;
}

// Plays in a window (or takes the screenshot); nothing when no window can be opened and the game
// should go on headless.
std::optional<int> runWindowed(const app::Options& options, const engine::EngineOptions& engineOptions) {
#if PICSTACK_HAS_SDL
  engine::SdlBackendOptions windowOptions;
  windowOptions.windowSize = {options.width, options.height};
  // A screenshot is taken on fixed 1/60 s frames, so it shows the same frame on every machine.
  windowOptions.fixedStep = options.screenshot.has_value();
  windowOptions.hidden = options.screenshot.has_value();
  if (options.msaa) windowOptions.msaaSamples = *options.msaa;
  windowOptions.stillLayer = !options.drawWhole;
  windowOptions.drawAtRest = options.drawWhole;
  std::string why;
  if (std::unique_ptr<engine::SdlBackend> window = engine::SdlBackend::create(windowOptions, &why)) {
    engine::Engine engine(*window, engineOptions);
    if (const std::optional<int> status = startGame(engine, options)) return *status;
    if (options.screenshot) {
      const long long frame = options.frames > 0 ? options.frames : 1;
      return app::takeScreenshot(engine, *window, frame, *options.screenshot) ? 0 : 1;
    }
    return play(engine, options, std::numeric_limits<long long>::max());
  }
  if (options.screenshot) {
    engine::log::error("cannot take the screenshot: " + why +
                       " (without a display, set SDL_VIDEODRIVER=offscreen)");
    return 1;
  }
  engine::log::warning("no window can be opened (" + why + "); running headless");
  return std::nullopt;
#else
  if (options.screenshot) {
    engine::log::error("cannot take the screenshot: this build has no windowed backend");
    return 1;
  }
  engine::log::warning("no windowed backend in this build; running headless");
  return std::nullopt;
#endif
}

int run(const app::Options& options, const char* argv0) {
  engine::EngineOptions engineOptions;
  engineOptions.dataPath = options.dataDir.value_or(engine::AppData::defaultDataPath(executablePath(argv0)));
  engineOptions.userPath = options.userDir.value_or(engine::AppData::defaultUserPath());
  std::error_code ec;
  if (!std::filesystem::is_directory(engineOptions.dataPath, ec))
    engine::log::error("the data folder '" + engineOptions.dataPath.string() +
                       "' does not exist; levels and pictures cannot be read (give the right one with --data-dir)");

  if (!options.headless)
    if (const std::optional<int> exitCode = runWindowed(options, engineOptions)) return *exitCode;
  engine::HeadlessBackend backend;
  // Nobody sees a headless run's frames, so none are built: an autoplay runs several times faster.
  // (The tests build and check the draw list on this same backend.)
  backend.setDrawsFrames(false);
  engine::Engine engine(backend, engineOptions);
  if (const std::optional<int> status = startGame(engine, options)) return *status;
  return play(engine, options, 600);
}

}  // namespace

int main(int argc, char** argv) {
  // A file that may grow no more (a file-size limit below the store's size) would end the game at its
  // next write by this signal: ignored, the write fails instead, and the store takes it as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "picstack: %s\n", parsed.error.c_str());
    return kRefusedStatus;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("picstack %s\n", std::string(engine::AppData::version()).c_str());
    return 0;
  }
  // The engine logs and goes on where it can; what still escapes ends the run with a message, not an abort.
  try {
    return run(options, argv[0]);
  } catch (const std::exception& e) {
    engine::log::error(std::string("picstack stopped: ") + e.what());
  } catch (...) {
    engine::log::error("picstack stopped: a non-standard exception");
  }
  return 1;
}
