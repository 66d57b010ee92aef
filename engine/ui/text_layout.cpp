/*
 * Lays out styled runs of UTF-8 text as positioned glyphs. The runs are decoded into a flat list
 * of items with advances and kerning, the items are cut into line ranges, each line is measured,
 * and only then are glyphs placed, because vertical alignment needs the total height first.
 * Positions are local units with y upwards, while glyphs are fetched from the atlas at screen
 * pixel sizes. The whole pass runs a second time if the atlas generation moved meanwhile.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Item {
  char32_t cp = 0;
  std::size_t run = 0;
  float kern = 0.0f;     // against the previous item, when both share font and size
  float advance = 0.0f;
  bool space = false;
  bool newline = false;
};

struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  float size = 0.0f;  // the size that starts an empty line
};

const std::shared_ptr<Font>& fontFor(const TextRun& run, const TextLayoutSettings& s) {
  // Bold runs fall back to the regular font when there is no bold one. The result is a reference
  // into the settings, which must outlive it.
  return run.bold && s.boldFont ? s.boldFont : s.font;
}

std::vector<Item> itemsOf(const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
  std::vector<Item> items;
  const Item* prev = nullptr;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Font& font = *fontFor(runs[r], s);
    for (const char32_t cp : decodeUtf8(runs[r].text)) {
      Item item;
      item.cp = cp;
      item.run = r;
      item.newline = cp == U'\n';
      item.space = cp == U' ' || cp == U'\t';
      if (!item.newline) {
        // A tab is as wide as one space. Newlines skip this block and keep a zero advance.
        item.advance = font.advance(cp == U'\t' ? U' ' : cp, runs[r].size);
        // Kerning crosses run borders when size and font match, so a colour change inside a word
        // does not shift its letters.
        if (prev && !prev->newline && runs[prev->run].size == runs[r].size && fontFor(runs[prev->run], s) == fontFor(runs[r], s))
          item.kern = font.kerning(prev->cp, cp, runs[r].size);
      }
      items.push_back(item);
      // Taken again after every push_back, as growth can move the items and leave an older pointer
      // dangling.
      prev = &items.back();
    }
  }
  return items;
}

// Greedy breaking: at the last space that fits, else inside a word that is wider than a line.
std::vector<LineRange> breakLines(const std::vector<Item>& items, const std::vector<TextRun>& runs,
                                  const TextLayoutSettings& s) {
  std::vector<LineRange> lines;
  const float maxWidth = s.rect.size().x;
  const bool wrap = s.wrap && maxWidth > 0.0f;
  std::size_t begin = 0;
  float x = 0.0f;
  // items.size() stands for "no space on this line yet".
  std::size_t lastSpace = items.size();
  const auto widthOf = [&items](std::size_t from, std::size_t to) {
    float w = 0.0f;
    for (std::size_t i = from; i < to; ++i) w += (i == from ? 0.0f : items[i].kern) + items[i].advance;
    return w;
  };
  // An index past the end occurs for empty text or after a final newline; that empty line takes
  // the last run's size, so it still has a height.
  const auto startSize = [&](std::size_t i) { return i < items.size() ? runs[items[i].run].size : (runs.empty() ? 0.0f : runs.back().size); };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.newline) {
      lines.push_back({begin, i, runs[item.run].size});
      begin = i + 1;
      x = 0.0f;
      lastSpace = items.size();
      continue;
    }
    const float step = (i == begin ? 0.0f : item.kern) + item.advance;
    // Spaces never cause a break and may hang over the edge. A line also keeps at least one item,
    // so a rectangle narrower than one glyph still makes progress. The small tolerance absorbs
    // rounding in the summed widths.
    if (wrap && !item.space && i > begin && x + step > maxWidth + 1e-3f) {
      if (lastSpace != items.size() && lastSpace >= begin) {
        // With a width of 50 and 10 per character, "ab cdefg" overflows at 'e' (60). The line ends
        // before the space, the next begins at 'c', and x restarts at 30 for "cde".
        lines.push_back({begin, lastSpace, startSize(begin)});
        begin = lastSpace + 1;
        while (begin < i && items[begin].space) ++begin;
      } else {
        // No space to break at, so the word is cut before this item, which opens the next line.
        lines.push_back({begin, i, startSize(begin)});
        begin = i;
      }
      lastSpace = items.size();
      // Measured anew through this item, because the first item of a line drops its kerning and
      // the characters carried over already take up room.
      x = widthOf(begin, i + 1);
      continue;
    }
    x += step;
    if (item.space) lastSpace = i;
  }
  lines.push_back({begin, items.size(), startSize(begin)});
  return lines;
}

TextLayout layoutOnce(const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
  TextLayout out;
  const std::vector<Item> items = itemsOf(runs, s);
  const std::vector<LineRange> ranges = breakLines(items, runs, s);

  struct Measured {
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
  };
  std::vector<Measured> measured;
  for (const LineRange& range : ranges) {
    Measured m;
    float x = 0.0f;
    // An empty line has no glyphs to measure and uses the size recorded in its range.
    float maxSize = range.begin < range.end ? 0.0f : range.size;
    const Font* tallest = s.font.get();
    for (std::size_t i = range.begin; i < range.end; ++i) {
      x += (i == range.begin ? 0.0f : items[i].kern) + items[i].advance;
      // Width stops at the last visible item, so trailing spaces do not push centred or
      // right-aligned text off its place.
      if (!items[i].space) m.width = x;
      const TextRun& run = runs[items[i].run];
      if (run.size > maxSize) {
        maxSize = run.size;
        tallest = fontFor(run, s).get();
      }
    }
    m.ascent = tallest->ascent(maxSize);
    // Spacing scales the distance between lines but not the ascent, so with top alignment the
    // first baseline stays where it is.
    m.height = tallest->lineHeight(maxSize) * s.lineSpacing;
    measured.push_back(m);
    out.height += m.height;
    out.width = std::max(out.width, m.width);
  }

  float top = s.rect.max.y;
  // Text 40 high in a rectangle centred at y = 50 starts at 70 and ends at 30; text taller than
  // the rectangle spills evenly over both edges.
  if (s.vertical == VerticalAlign::Middle) top = s.rect.center().y + out.height * 0.5f;
  if (s.vertical == VerticalAlign::Bottom) top = s.rect.min.y + out.height;

  for (std::size_t l = 0; l < ranges.size(); ++l) {
    const LineRange& range = ranges[l];
    TextLine line;
    line.width = measured[l].width;
    line.height = measured[l].height;
    line.baseline = top - measured[l].ascent;
    line.left = s.rect.min.x;
    if (s.horizontal == HorizontalAlign::Center) line.left = s.rect.center().x - line.width * 0.5f;
    if (s.horizontal == HorizontalAlign::Right) line.left = s.rect.max.x - line.width;
    float pen = line.left;
    for (std::size_t i = range.begin; i < range.end; ++i) {
      const Item& item = items[i];
      const TextRun& run = runs[item.run];
      if (i != range.begin) pen += item.kern;
      if (!item.space) {
        const std::shared_ptr<Font>& font = fontFor(run, s);
        // Glyphs are rasterised at whole pixels and at least one, then scaled back: size 40 at a
        // raster scale of 1.5 is fetched at 60 pixels, and a box 30 pixels wide becomes 20 units.
        // Dividing by the rounded count keeps the glyph at its nominal size.
        const int pixels = std::max(1, static_cast<int>(std::lround(run.size * s.rasterScale)));
        const Font::AtlasGlyph g = font->glyph(item.cp, pixels);
        if (!g.empty) {
          const float toLocal = run.size / static_cast<float>(pixels);
          LaidOutGlyph out1;
          out1.codepoint = item.cp;
          out1.rect = {glm::vec2(pen, line.baseline) + g.boxMin * toLocal, glm::vec2(pen, line.baseline) + g.boxMax * toLocal};
          out1.uvMin = g.uvMin;
          out1.uvMax = g.uvMax;
          out1.font = font;
          out1.color = run.color;
          out1.line = static_cast<int>(l);
          out.glyphs.push_back(std::move(out1));
        }
      }
      // Advances for spaces and empty glyphs too, which produce no quad but still take up width.
      pen += item.advance;
    }
    out.lines.push_back(line);
    top -= line.height;
  }
  return out;
}

int generations(const TextLayoutSettings& s) {
  return s.font->atlasGeneration() + (s.boldFont ? s.boldFont->atlasGeneration() : 0);
}

}  // namespace

TextLayout layoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
  if (!settings.font) return {};
  // Sampled before the first pass, since that pass is what may fill the atlas. Both this and
  // layoutOnce dereference the regular font, hence the null check above.
  const int before = generations(settings);
  TextLayout layout = layoutOnce(runs, settings);
  // A full atlas started over half way: the glyphs fetched before that point hold stale uvs.
  if (generations(settings) != before) layout = layoutOnce(runs, settings);
  return layout;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // An upper bound: each step consumes at least one byte and emits one code point.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Requires the last continuation byte to lie inside the text, which keeps the reads below in
    // bounds when a sequence is cut off at the end.
    bool ok = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of extra bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9 and passes;
    // C0 80 gives 0, below 0x80, and is refused.
    if (ok && (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      // Skips only the lead byte, so decoding picks up again at the next valid character; a bad
      // sequence can therefore yield several replacement characters.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine
