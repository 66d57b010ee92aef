// picstack: the game's executable. Parses the command line, picks a backend and runs the frame loop.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "picstack: %s\n", parsed.error.c_str());
    return 2;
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

  engine::EngineOptions engineOptions;
  engineOptions.dataPath = options.dataDir.value_or(engine::AppData::defaultDataPath(argv[0]));
  engineOptions.userPath = options.userDir.value_or(engine::AppData::defaultUserPath());

  if (!options.headless) engine::log::warning("no windowed backend in this build; running headless");
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engineOptions);
  engine.run(options.frames < 0 ? 600 : options.frames);
  return 0;
}
