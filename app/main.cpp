// picstack: the game's executable. Parses the command line, picks a backend and runs the frame loop.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace {

// The running executable: argv[0] may be a bare name found through PATH, so ask the system first.
std::filesystem::path executablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(argv0) : self;
}

int run(const app::Options& options, const char* argv0) {
  engine::EngineOptions engineOptions;
  engineOptions.dataPath = options.dataDir.value_or(engine::AppData::defaultDataPath(executablePath(argv0)));
  engineOptions.userPath = options.userDir.value_or(engine::AppData::defaultUserPath());
  std::error_code ec;
  if (!std::filesystem::is_directory(engineOptions.dataPath, ec))
    engine::log::error("the data folder '" + engineOptions.dataPath.string() +
                       "' does not exist; levels and pictures cannot be read (give the right one with --data-dir)");

  if (!options.headless) engine::log::warning("no windowed backend in this build; running headless");
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engineOptions);
  engine.run(options.frames < 0 ? 600 : options.frames);
  return 0;
}

}  // namespace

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
