/*
 * Turns the arguments after the program name into an Options struct or one error sentence. A
 * single pass reads each option, with its value where it has one, through small helpers that
 * accept only complete, non-negative numbers. The first mistake ends the pass, and rules about
 * which options go together are checked after it. Options read before a mistake stay set, so a
 * caller has to look at the error before using them.
 */
#include "app/command_line.h"

#include <charconv>

#include "engine/backend/backend.h"

namespace app {
namespace {

// Upper bound for --msaa. The help text and the error message below spell out 16 by hand, so all
// three have to change together.
constexpr long long kMaxMsaa = 16;

// The whole text has to be the number: "12a" stops before the end, "" and "+5" do not parse, and a
// value too big for long long reports an error. "-5" parses but is refused by the sign test, so
// out may have been written even when this returns false.
bool parseCount(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

// "AxB" with both numbers from 1 to `largest`.
bool parseSize(const std::string& text, int& width, int& height, long long largest) {
  // Splits at the first x, so "5x6x7" leaves "6x7" for the second number and is refused. Width and
  // height are written only once both numbers have passed.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!parseCount(text.substr(0, x), w) || !parseCount(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > largest || h > largest) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

std::string helpText() {
  return "usage: picstack [options]\n"
         "\n"
         "  --headless        run without a window, a GPU or a sound card (fixed 1/60 s frames)\n"
         "  --frames N        run N frames, then exit\n"
         "  --user-dir DIR    keep progress and settings in DIR (default: the per-user data folder)\n"
         "  --data-dir DIR    read levels, pictures and sounds from DIR (default: data/ beside the executable)\n"
         "  --screenshot FILE render frame N (see --frames; default 1) to the PNG file FILE, then exit\n"
         "  --size WxH        the window's size, e.g. 540x960 (default: a portrait window fitted to the display)\n"
         "  --msaa N          draw the scene with N samples per pixel (0: no multisampling; at most 16, or what\n"
         "                    the GPU allows); default: none on a software rasteriser, else 4, fewer while\n"
         "                    frames run over budget\n"
         "  --draw-whole      draw every frame whole and present it, also one that shows nothing new (by\n"
         "                    default a frame at rest presents nothing, and what stands still is drawn once)\n"
         "  --autoplay N      a scripted player plays N levels through its finger, then exits; headless it\n"
         "                    prints a line per level and exits 0 only when all N were won\n"
         "  --picture FILE    play a level made from the picture FILE (PNG or JPEG) first, then go on with the\n"
         "                    stored level; a picture that cannot be played exits with status 2\n"
         "  --board RxC       with --picture: a board of R rows and C columns of cells (3 to 9 each, 12 to\n"
         "                    63 cells; default: the board that suits the picture's shape)\n"
         "  --version         print the version and exit\n"
         "  --help            print this help and exit\n";
}

// Repeating an option that takes a value replaces the earlier one. Each break below leaves the
// argument loop, so the error reported is the first one met.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the value, whatever it looks like, and moves i past it so the
    // loop does not read it as an option: "--user-dir --headless" names a folder. On false the
    // error is already set.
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
    } else if (arg == "--draw-whole") {
      o.drawWhole = true;
    } else if (arg == "--frames") {
      if (!value(v)) break;
      // Negative counts are refused, so -1 in frames can only mean that the option was not given.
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
    } else if (arg == "--screenshot") {
      if (!value(v)) break;
      o.screenshot = v;
    } else if (arg == "--autoplay") {
      if (!value(v)) break;
      long long levels = 0;
      // The upper limit also keeps the cast to int below from losing anything.
      if (!parseCount(v, levels) || levels < 1 || levels > 1000000) {
        result.error = "--autoplay needs a number of levels from 1 up, not '" + v + "'";
        break;
      }
      o.autoplay = static_cast<int>(levels);
    } else if (arg == "--msaa") {
      if (!value(v)) break;
      long long samples = 0;
      if (!parseCount(v, samples) || samples > kMaxMsaa) {
        result.error = "--msaa needs a number of samples per pixel from 0 to 16, not '" + v + "'";
        break;
      }
      o.msaa = static_cast<int>(samples);
    } else if (arg == "--picture") {
      if (!value(v)) break;
      if (v.empty()) {
        result.error = "--picture needs a picture file, not an empty name";
        break;
      }
      o.picture = v;
    } else if (arg == "--board") {
      if (!value(v)) break;
      // The first number is the rows: 5x6 gives 5 rows and 6 columns. The limit of 99 is wider
      // than the 3 to 9 in the help, so 2x50 passes here.
      int rows = 0, columns = 0;
      if (!parseSize(v, rows, columns, 99)) {
        result.error = "--board needs rows and columns of cells such as 5x6, not '" + v + "'";
        break;
      }
      o.boardRows = rows;
      o.boardColumns = columns;
    } else if (arg == "--size") {
      if (!value(v)) break;
      // Written straight into the options: a refused size leaves them as they were, 0 x 0 unless
      // an earlier --size set them.
      if (!parseSize(v, o.width, o.height, engine::kLargestDrawableSide)) {
        result.error = "--size needs a width and height from 1 to " + std::to_string(engine::kLargestDrawableSide) +
                       " pixels such as 540x960, not '" + v + "'";
        break;
      }
    } else {
      result.error = "unknown option '" + arg + "' (see picstack --help)";
      break;
    }
  }
  // Checked after the loop so that the order of the options does not matter. These test whether an
  // option was given, not its value, and an earlier error is kept.
  if (result.error.empty() && o.screenshot && o.autoplay)
    result.error = "--screenshot and --autoplay cannot be combined";
  if (result.error.empty() && o.boardRows && !o.picture) result.error = "--board goes with --picture";
  if (result.error.empty() && o.screenshot && o.headless)
    result.error = "--screenshot draws through a window and cannot be combined with --headless";
  return result;
}

}  // namespace app
