#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"

namespace display {
class Quad;
}
namespace anim {
class MovieClip;
}

namespace game {

class GameButton;
class GAFMCUtils;

// The message card of every lesson: a dark shade over the game area, the card
// clip "SpecialCardLearningOverlay" with its title, description and confirm
// button (part "script"), a skip button when the lesson may be skipped, and
// the mascot ("character") that pops in with the card, idles beside it and
// leaves with it. Owners place it at the centre of the game area: the shade
// reaches 10 px past the area on every side of that origin.
//
// It dispatches "shown" when the card has come in (only then does the confirm
// button show), "confirm" and "skip" on the first tap of each button (the
// button is disabled by that tap), and "hidden" when the mascot has left.
class LearningMessageOverlay : public display::Sprite, public IDestroyable {
public:
    static constexpr const char* EVENT_CONFIRM = "confirm";
    static constexpr const char* EVENT_SKIP = "skip";
    static constexpr const char* EVENT_SHOWN = "shown";
    static constexpr const char* EVENT_HIDDEN = "hidden";
    static constexpr const char* CLIP = "SpecialCardLearningOverlay";
    static constexpr float SHADOW_MARGIN = 10;
    static constexpr float SHADOW_ALPHA = 0.7f;
    static constexpr double IDLE_BREAK_CHANCE = 0.5;
    static constexpr float TITLE_WIDTH = 525;
    // Screens wider than this (width / height) take the card to the left.
    static constexpr double WIDE_SCREEN = 16.0 / 9.0;
    static constexpr float WIDE_SCREEN_X = -200;

    // `loc` gives the buttons' labels by key (the key itself when none).
    explicit LearningMessageOverlay(bool skippable, std::function<std::string(const std::string&)> loc = {});
    ~LearningMessageOverlay() override;

    void show();
    void hide();
    void setContent(const std::string& title, const std::string& description);
    bool allowConfirm() const;
    void allowConfirm(bool allowed);
    void destroy() override;

    const std::shared_ptr<display::Quad>& shadow() const { return shadow_; }
    const std::shared_ptr<anim::MovieClip>& card() const { return card_; }
    anim::MovieClip* character() const { return character_.get(); }
    GameButton* confirmButton() const { return confirm_.get(); }
    GameButton* skipButton() const { return skip_.get(); }
    std::string title() const;
    std::string description() const;

private:
    void idle();

    std::shared_ptr<display::Quad> shadow_;
    std::shared_ptr<anim::MovieClip> card_;
    std::shared_ptr<anim::MovieClip> character_;
    std::shared_ptr<GameButton> confirm_, skip_;
    std::shared_ptr<GAFMCUtils> cardPlayer_, characterPlayer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool hiding_ = false, destroyed_ = false;
};

}  // namespace game
