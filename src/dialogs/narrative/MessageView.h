#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"

namespace game {

class GAFMCUtils;

// The speech bubble of the story dialog: its timeline holds, in order, the
// stretches "in_left", "out_left", "in_right" and "out_right"; its part "base"
// takes the continue tap, and its inner part "view" has a frame per layout
// with the text field "tf" and the continue button "btn" (caption "label").
// The tap handler is called on every tap; the dialog decides whether it counts.
class MessageView {
public:
    MessageView(std::shared_ptr<anim::MovieClip> target, std::function<void()> handler);
    ~MessageView();

    void show(bool left, std::function<void()> callback);
    void hide(std::function<void()> callback = nullptr);
    std::string text() const;
    void setText(const std::string& text);
    void setLayout(const std::string& layout);
    bool allowContinue() const { return allowContinue_; }
    void setAllowContinue(bool value) { allowContinue_ = value; }
    void destroy();

    const std::shared_ptr<anim::MovieClip>& target() const { return target_; }
    anim::MovieClip* view() const { return target_ ? target_->clip("view") : nullptr; }

private:
    std::shared_ptr<anim::MovieClip> target_;
    std::shared_ptr<GAFMCUtils> player_;
    std::function<void()> removeTouch_;
    std::string side_ = "left";
    bool allowContinue_ = false;
};

}  // namespace game
