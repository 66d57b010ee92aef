#pragma once
// Text: a label drawing UTF-8 text in its rectangle with a font, size, style, alignment and colour.
// RichText is the same label reading the tags of rich_text.h. Without a font of its own a label uses
// the UI's default fonts (data/fonts).

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  bool bold() const { return bold_; }
  void setBold(bool on);
  HorizontalAlign horizontalAlign() const { return horizontal_; }
  VerticalAlign verticalAlign() const { return vertical_; }
  void setAlignment(HorizontalAlign h, VerticalAlign v);
  bool wrap() const { return wrap_; }
  void setWrap(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  bool richText() const { return richText_; }
  void setRichText(bool on);

  // Null: the UI's default regular (or bold) font.
  void setFont(std::shared_ptr<Font> font);
  void setBoldFont(std::shared_ptr<Font> font);
  std::shared_ptr<Font> font() const;
  std::shared_ptr<Font> boldFont() const;

  // The runs the label draws (one run for plain text).
  std::vector<TextRun> runs() const;
  // The layout in the element's current rectangle, redone when anything it depends on changed.
  const TextLayout& layout() const;

  void populate(UiDrawList& out, const glm::mat4& localToScreen) const override;

 private:
  std::string text_;
  float fontSize_ = 40.0f;
  bool bold_ = false;
  HorizontalAlign horizontal_ = HorizontalAlign::Left;
  VerticalAlign vertical_ = VerticalAlign::Top;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  bool richText_ = false;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Font> boldFont_;

  mutable TextLayout layout_;
  mutable bool dirty_ = true;
  mutable UiRect layoutRect_;
  mutable float layoutRasterScale_ = 0.0f;
  mutable int layoutGenerations_ = -1;
};

// The rich-text label: a Text with tags on.
class RichText : public Text {
 public:
  RichText() { setRichText(true); }
};

}  // namespace engine
