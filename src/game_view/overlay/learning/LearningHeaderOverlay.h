#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "display/Rectangle.h"

namespace display {
class Quad;
}
namespace anim {
class MovieClip;
}

namespace game {

class GAFMCUtils;

// The tutorial's text banner at the top of the game area, below the level
// HUD's star meter: one text at a time, in the banner clip of its timeline
// ("GameLearningTextOverlay"; the totem round has its own), which comes in up
// to "idle" and leaves from "end". A new text replaces the one shown, whose
// banner leaves without its hide being answered; a banner that was already
// leaving answers its own hide when it is gone. With a tap callback the banner
// lays an invisible tap area over the game area and calls the callback on
// each touch that begins; without one it never takes touches.
class LearningHeaderOverlay : public display::Sprite, public IDestroyable {
public:
    static constexpr const char* DEFAULT_TIMELINE = "GameLearningTextOverlay";
    static constexpr const char* TOTEM_TIMELINE = "TotemGameLearningTextOverlay";

    explicit LearningHeaderOverlay(std::string timeline = DEFAULT_TIMELINE);
    ~LearningHeaderOverlay() override;

    void show(const std::string& text, std::function<void()> clickCallback);
    // Plays the banner out, removes it and calls back; with no banner, calls back at once.
    void hide(std::function<void()> onLearningTextHidden = nullptr);
    void destroy() override;
    void dispose() override;

    // What the banner must leave uncovered (the field's cards), in this overlay's
    // coordinates; empty: nothing. A banner that would cover it moves above it,
    // or below it, and is set smaller when neither band holds it whole.
    std::function<display::Rectangle()> keepClear;
    // The mascot that stands at the banner's left, in this overlay's
    // coordinates; empty: none. A banner that would reach over it starts right
    // of it, set smaller when the rest of the width does not hold it.
    std::function<display::Rectangle()> keepBeside;
    // What the banner must not cover either (the level HUD's top row), in this
    // overlay's coordinates: a banner that would moves down below it.
    std::function<std::vector<display::Rectangle>()> keepUncovered;
    static constexpr float CLEAR_GAP = 6;      // between the banner and what it leaves clear
    static constexpr float LEAST_SCALE = 0.55f;  // the smallest the banner is set

    bool showsText() const { return banner_ != nullptr; }
    bool takesTaps() const { return banner_ && clickCallback_; }
    std::string text() const;
    const std::shared_ptr<anim::MovieClip>& banner() const { return banner_; }
    const std::string& timeline() const { return timeline_; }

private:
    void placeClear();
    void placeBeside();
    void placeBelowUncovered();
    // The banner's plate as it rests, at "idle", in this overlay's coordinates.
    display::Rectangle restingPlate();

    std::string timeline_;
    std::shared_ptr<anim::MovieClip> banner_;
    std::shared_ptr<display::Quad> tapArea_;
    std::shared_ptr<GAFMCUtils> player_;
    std::function<void()> clickCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
