#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/BitmapFont.h"
#include "display/DisplayObject.h"

namespace display {

// A box of text drawn with a registered bitmap font. The box (`width` ×
// `height`, points) aligns and wraps the text; setting width or height resizes
// the box rather than scaling it. Without its font the field shows nothing.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = {}, TextFormat format = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextFormat& format() const { return format_; }
    void setFormat(TextFormat format);
    // The font used: one set directly, else the registered font named by the format.
    std::shared_ptr<BitmapFont> font() const;
    void setFont(std::shared_ptr<BitmapFont> font);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // Shrinks the text until it fits the box.
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool v);
    // Grows the box to the text: horizontally (no wrap), vertically, or both.
    enum class AutoSize { None, Horizontal, Vertical, Both };
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize v);

    float boxWidth() const { return boxWidth_; }
    float boxHeight() const { return boxHeight_; }
    void setBoxSize(float width, float height);
    void setWidth(float v) override;
    void setHeight(float v) override;
    // Where the characters are, in local points.
    Rectangle textBounds() const;
    // The size the text was set in (smaller than the format's when auto-scaled).
    float usedSize() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;

private:
    void update() const;

    std::string text_;
    TextFormat format_;
    std::shared_ptr<BitmapFont> font_;
    bool wordWrap_ = true;
    bool autoScale_ = false;
    AutoSize autoSize_ = AutoSize::None;
    float boxWidth_, boxHeight_;
    mutable bool dirty_ = true;
    mutable float usedSize_ = 0;
    mutable Rectangle textBounds_;
    mutable float shownWidth_ = 0, shownHeight_ = 0;
    struct Part {
        std::shared_ptr<Texture> page;
        std::vector<MeshVertex> vertices;
        std::vector<uint16_t> indices;
    };
    mutable std::vector<Part> parts_;
    mutable std::weak_ptr<BitmapFont> builtWith_;
};

}  // namespace display
