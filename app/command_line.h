#pragma once
// The command line of the picstack executable.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long long frames = -1;  // -1: until the window closes
  std::optional<std::filesystem::path> userDir;
  std::optional<std::filesystem::path> dataDir;
  bool help = false;
  bool version = false;
  // --screenshot FILE: render frame `frames` (1 when not given) to a PNG and exit.
  std::optional<std::filesystem::path> screenshot;
  // --size WxH: the window's size (0 x 0: fitted to the display).
  int width = 0;
  int height = 0;
  // --autoplay N: a scripted player plays N levels from the stored level on, through fingers.
  std::optional<int> autoplay;
  // --msaa N: samples per pixel of the scene (0: none); nothing: chosen for the GPU.
  std::optional<int> msaa;
  // --draw-whole: every frame is drawn whole and presented, also one that shows nothing new.
  bool drawWhole = false;
  // --picture FILE: a level made from that picture is played first; --board ROWSxCOLUMNS: its board.
  std::optional<std::filesystem::path> picture;
  std::optional<int> boardRows;
  std::optional<int> boardColumns;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

}  // namespace app
