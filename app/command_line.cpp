#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

bool parseCount(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

std::string helpText() {
  return "usage: picstack [options]\n"
         "\n"
         "  --headless        run without a window, a GPU or a sound card (fixed 1/60 s frames)\n"
         "  --frames N        run N frames, then exit\n"
         "  --user-dir DIR    keep progress and settings in DIR (default: the per-user data folder)\n"
         "  --data-dir DIR    read levels, pictures and sounds from DIR (default: data/ beside the executable)\n"
         "  --version         print the version and exit\n"
         "  --help            print this help and exit\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--frames") {
      if (!value(v)) break;
      if (!parseCount(v, o.frames)) {
        result.error = "--frames needs a whole number of frames, not '" + v + "'";
        break;
      }
    } else if (arg == "--user-dir" || arg == "--data-dir") {
      if (!value(v)) break;
      // An empty name would quietly mean the current folder.
      if (v.empty()) {
        result.error = arg + " needs a folder, not an empty name";
        break;
      }
      (arg == "--user-dir" ? o.userDir : o.dataDir) = v;
    } else {
      result.error = "unknown option '" + arg + "' (see picstack --help)";
      break;
    }
  }
  return result;
}

}  // namespace app
