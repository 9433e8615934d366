#pragma once

#include <string>

#include "display/DisplayObjectContainer.h"
#include "display/TextField.h"

namespace ui {

// The bitmap-font text format of the controls: font name, size, colour, alignment.
struct BitmapFontTextFormat {
    std::string font;
    float size = 0;  // 0: the font's own size
    uint32_t color = 0xFFFFFF;
    display::HAlign align = display::HAlign::Left;

    display::TextFormat toDisplay(display::VAlign vertical = display::VAlign::Top) const {
        display::TextFormat f;
        f.font = font;
        f.size = size;
        f.color = color;
        f.horizontalAlign = align;
        f.verticalAlign = vertical;
        return f;
    }
};

// Base of the controls: an explicit size, an enabled switch, and a lazy
// layout pass (`draw`) run before the control is drawn or when asked (`validate`)
// after something changed (`invalidate`).
class Control : public display::Sprite {
public:
    float controlWidth() const { return width_; }
    float controlHeight() const { return height_; }
    void setSize(float width, float height);
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool value);

    void invalidate() { dirty_ = true; }
    bool isInvalid() const { return dirty_; }
    void validate();

    void render(display::Painter& painter) override;

protected:
    virtual void draw() {}

private:
    float width_ = 0, height_ = 0;
    bool enabled_ = true;
    bool dirty_ = true;
    bool validating_ = false;
};

}  // namespace ui
