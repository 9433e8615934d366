#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/Control.h"

namespace ui {

// A button with a skin per state ("up", "hover", "down", "disabled"; a state
// without its own skin shows the default skin) and an optional label. A touch
// that begins on the button and ends on it dispatches "triggered".
class Button : public Control {
public:
    static constexpr const char* STATE_UP = "up";
    static constexpr const char* STATE_HOVER = "hover";
    static constexpr const char* STATE_DOWN = "down";
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr const char* TRIGGERED = "triggered";

    explicit Button(std::shared_ptr<display::DisplayObject> defaultSkin = nullptr);

    void setDefaultSkin(std::shared_ptr<display::DisplayObject> skin);
    const std::shared_ptr<display::DisplayObject>& defaultSkin() const { return defaultSkin_; }
    void setSkin(const std::string& state, std::shared_ptr<display::DisplayObject> skin);

    const std::string& label() const { return label_; }
    void setLabel(std::string text);
    void setLabelFormat(BitmapFontTextFormat format);

    const std::string& currentState() const { return state_; }
    void setEnabled(bool value) override;

protected:
    // Shows the skin of the state; subclasses may show states their own way.
    virtual void changeState(const std::string& state);
    void draw() override;
    display::TextField* labelField() const { return labelField_.get(); }

private:
    void setState(const std::string& state);
    void onTouch(runtime::Event& e);
    std::shared_ptr<display::DisplayObject> defaultSkin_;
    std::map<std::string, std::shared_ptr<display::DisplayObject>> skins_;
    std::string label_;
    BitmapFontTextFormat labelFormat_;
    std::shared_ptr<display::TextField> labelField_;
    std::string state_ = STATE_UP;
};

}  // namespace ui
