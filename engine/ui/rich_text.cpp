/*
 * Splits tagged text into runs of one style in a single pass from left to right. Open tags sit on
 * a stack, and each change to it first flushes the text gathered so far and then recomputes the
 * style from the base through the whole stack. Text that fails to parse as a tag goes back into
 * the current run, so malformed input loses no characters.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

enum class Tag { Bold, Color, Size };

struct Open {
  Tag tag;
  Color color;
  float size = 0.0f;
  bool percent = false;
};

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<int> hexByte(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  // The end check rejects a pair that is only partly hex, such as "1g", where from_chars would
  // succeed on the first digit.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A whole decimal number as a tag writes it ("24", "12.5", "1e2"); nothing for anything else. The
// characters are checked first, since strtof also takes blanks, a plus sign, hex and words ("inf").
std::optional<float> parseNumber(std::string_view s) {
  if (s.empty() || s.front() == '+') return std::nullopt;
  // The plus sign is allowed here for exponents such as "1e+2"; a leading one was refused above.
  const auto numeric = [](unsigned char c) { return std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; };
  if (!std::all_of(s.begin(), s.end(), numeric)) return std::nullopt;
  // strtof needs a terminated string, which a view into the middle of the text is not.
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  // Refuses values outside float's range as well as leftovers, as in "1.2.3", where parsing stops
  // at the second dot.
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

std::optional<Color> parseColor(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const std::string v = lower(value);
  if (v == "white") return Color{1, 1, 1, 1};
  if (v == "black") return Color{0, 0, 0, 1};
  if (v == "red") return Color{1, 0, 0, 1};
  if (v == "green") return Color{0, 1, 0, 1};
  if (v == "blue") return Color{0, 0, 1, 1};
  if (v == "yellow") return Color{1, 0.92f, 0.016f, 1};
  if (v == "orange") return Color{1, 0.647f, 0, 1};
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  // Seven characters give three passes and leave alpha at 1; nine give four. "#ff8000" becomes 1,
  // 128/255 = 0.502 and 0.
  for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
    const auto byte = hexByte(std::string_view(v).substr(1 + k * 2, 2));
    if (!byte) return std::nullopt;
    channel[k] = static_cast<float>(*byte) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::optional<Open> parseSize(std::string_view value) {
  Open open{Tag::Size, {}, 0.0f, false};
  if (!value.empty() && value.back() == '%') {
    open.percent = true;
    value.remove_suffix(1);
  }
  const std::optional<float> size = parseNumber(value);
  // Zero and negative sizes are refused, so such a tag stays visible as text.
  if (!size || !(*size > 0.0f)) return std::nullopt;
  open.size = *size;
  return open;
}

TextRun styleOf(const TextRun& base, const std::vector<Open>& stack) {
  TextRun style = base;
  style.text.clear();
  for (const Open& o : stack) {
    if (o.tag == Tag::Bold) style.bold = true;
    if (o.tag == Tag::Color) style.color = o.color;
    // Percentages build on the size in force outside the tag: from a base of 40, two nested 50%
    // tags give 20 and then 10, while a plain number replaces the size. This is why the stack is
    // walked from the outermost tag inwards.
    if (o.tag == Tag::Size) style.size = o.percent ? style.size * o.size / 100.0f : o.size;
  }
  return style;
}

bool sameStyle(const TextRun& a, const TextRun& b) {
  return a.size == b.size && a.bold == b.bold && a.color == b.color;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base) {
  std::vector<TextRun> runs;
  std::vector<Open> stack;
  TextRun current = styleOf(base, stack);
  const auto flush = [&] {
    if (current.text.empty()) return;
    // Joins neighbours of equal style, so a tag pair with nothing inside, or one that repeats the
    // current style, does not split the text.
    if (!runs.empty() && sameStyle(runs.back(), current)) runs.back().text += current.text;
    else runs.push_back(current);
    current.text.clear();
  };
  const auto restyle = [&] {
    flush();
    current = styleOf(base, stack);
  };
  const auto close = [&](Tag tag) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->tag == tag) {
        // A reverse iterator's base lies one past its element, so the next one's base points at
        // the match itself. Erasing invalidates the loop's iterators, hence the return straight
        // after. Tags opened later stay open even when the closing tags cross.
        stack.erase(std::next(it).base());
        restyle();
        return;
      }
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t lt = text.find('<', i);
    current.text += text.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i);
    if (lt == std::string_view::npos) break;
    const std::size_t gt = text.find('>', lt + 1);
    const std::size_t nextLt = text.find('<', lt + 1);
    bool known = false;
    // Another '<' before the '>' means this one starts no tag: in "a < b <b>" the first stays as
    // text and the second is examined on its own turn.
    if (gt != std::string_view::npos && (nextLt == std::string_view::npos || nextLt > gt)) {
      const std::string_view body = text.substr(lt + 1, gt - lt - 1);
      const std::size_t eq = body.find('=');
      const std::string name = lower(body.substr(0, eq));
      const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
      known = true;
      if (name == "b" && eq == std::string_view::npos) {
        stack.push_back({Tag::Bold, {}, 0.0f, false});
        restyle();
      } else if (name == "/b" || name == "/color" || name == "/size") {
        close(name == "/b" ? Tag::Bold : name == "/color" ? Tag::Color : Tag::Size);
      } else if (name == "br" && eq == std::string_view::npos) {
        current.text += '\n';
      } else if (name == "color" && parseColor(value)) {
        stack.push_back({Tag::Color, *parseColor(value), 0.0f, false});
        restyle();
      } else if (name == "size" && parseSize(value)) {
        stack.push_back(*parseSize(value));
        restyle();
      } else {
        known = false;
      }
    }
    if (known) {
      i = gt + 1;
    } else {
      current.text += '<';
      // Steps past the '<' alone, so the characters after it are scanned again and may hold a real
      // tag.
      i = lt + 1;
    }
  }
  flush();
  return runs;
}

}  // namespace engine
