#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/DisplayObjectContainer.h"
#include "tween/Tween.h"

namespace display {
class Quad;
class TextField;
}

namespace game {

// The tutorial's text banner at the top of the level: one text at a time; a
// new text replaces the one shown without a word, and a hide whose fade it
// cuts short is still answered. With a click action it lays a transparent tap
// area over the screen and calls the action on each touch. It stands for the
// tutorial's banner until that exists.
class LessonBanner : public display::Sprite {
public:
    static constexpr double HIDE_TIME = 0.3;

    void show(const std::string& text, std::function<void()> click);
    // Fades the text out and calls back; with no text shown, calls back at once.
    void hide(std::function<void()> callback);
    bool showsText() const { return shown_; }
    bool takesTaps() const { return tapArea_ != nullptr; }
    std::string text() const;
    void dispose() override;

private:
    void clear();

    std::shared_ptr<display::Sprite> plate_;
    std::shared_ptr<display::TextField> label_;
    std::shared_ptr<display::Quad> tapArea_;
    tween::Tween fade_;
    // The callback of the hide whose fade runs; a new text that cuts the fade short calls it.
    std::function<void()> fadingCallback_;
    bool shown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
