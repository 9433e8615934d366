#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/Mesh.h"
#include "vector/DisplayObject.h"

namespace vector {

class GlyphAtlas;

struct TextFormat {
    enum class Align { Left, Center, Right };
    std::string font = "DejaVu Sans";  // a family registered with GlyphAtlas (DejaVu Sans otherwise)
    float size = 12;                   // pixels
    uint32_t color = 0x000000;
    bool bold = false;
    Align align = Align::Left;
    float leading = 0;  // extra pixels between lines
};

// Text drawn from FreeType glyph atlases inside a box with a 2-pixel gutter.
// Setting width or height changes the box; auto-size fits the box to the text,
// keeping its left edge, centre or right edge in place.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };

    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& f);
    // The whole text takes the format (one format a field).
    void setTextFormat(const TextFormat& f) { setDefaultTextFormat(f); }
    TextFormat getTextFormat() const { return format_; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize v);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }

    void setWidth(float v) override;
    void setHeight(float v) override;
    float boxWidth() const;
    float boxHeight() const;
    // The size of the laid-out text, without the gutter.
    float textWidth() const;
    float textHeight() const;
    int numLines() const;
    // Where the glyphs are laid out, in local space (the gutter and the
    // alignment taken in); empty for no text.
    Rectangle textBounds() const;
    // How many times the wrap ended a line inside a word: a word wider than the
    // box goes on, cut, on the next line.
    int wordsBroken() const;

    bool isInteractive() const override { return true; }
    Rectangle contentBounds() const override;
    void render(display::Painter& painter) override;

private:
    void layout() const;

    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false, multiline_ = false, embedFonts_ = false, selectable_ = true;
    AutoSize autoSize_ = AutoSize::None;
    mutable float boxWidth_ = 100, boxHeight_ = 100;
    mutable bool dirty_ = true;
    mutable float textWidth_ = 0, textHeight_ = 0;
    mutable int lines_ = 0;
    mutable int wordsBroken_ = 0;
    mutable Rectangle textBounds_;
    mutable std::shared_ptr<GlyphAtlas> atlas_;
    mutable int atlasGeneration_ = 0;
    mutable std::vector<display::MeshVertex> vertices_;
    mutable std::vector<uint16_t> indices_;
};

}  // namespace vector
