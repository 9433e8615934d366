#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "game_management/game/core/cards/Card.h"
#include "game_view/field/ViewComponentData.h"
#include "tween/Tween.h"

namespace display {
class Quad;
}
namespace anim {
class MovieClip;
}

namespace game {

class GameButton;
class GAFMCUtils;
struct OverlayServices;

// The lesson card that explains one thing in the middle of a level: a dark
// shade over the game area, a card with a title and a description, a confirm
// button and, when asked, a skip button. It dispatches "shown" when its show
// has reached its idle frame, "confirm" and "skip" on the first tap of each
// button, and "hidden" when its hide has played. It stands for the tutorial's
// message card until that exists.
class LessonMessageCard : public display::Sprite {
public:
    static constexpr const char* SHOWN = "shown";
    static constexpr const char* CONFIRM = "confirm";
    static constexpr const char* SKIP = "skip";
    static constexpr const char* HIDDEN = "hidden";
    static constexpr float SHADE_ALPHA = 0.7f;
    static constexpr float SHADE_PADDING = 10;

    // `text` gives the buttons' labels by key (the key itself when none).
    LessonMessageCard(bool skipable, const std::function<std::string(const std::string&)>& text = {});
    ~LessonMessageCard() override;
    void setContent(const std::string& title, const std::string& description);
    void show();
    void hide();
    void allowConfirm(bool allowed);
    void destroy();

    const std::shared_ptr<display::Quad>& shade() const { return shade_; }
    const std::shared_ptr<anim::MovieClip>& card() const { return card_; }
    GameButton* confirmButton() const { return confirm_.get(); }
    GameButton* skipButton() const { return skip_.get(); }

private:
    std::shared_ptr<display::Quad> shade_;
    std::shared_ptr<anim::MovieClip> card_;
    std::shared_ptr<GameButton> confirm_, skip_;
    std::shared_ptr<GAFMCUtils> player_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool hiding_ = false, destroyed_ = false;
};

// A lesson whose subject flies from where it stands in the game to above the
// card, turning one full turn, and back again on the confirm: the wild card,
// a deck bonus card and the undo button. Skip counts as confirm.
class FlyingLessonOverlay : public display::Sprite {
public:
    static constexpr double FLIGHT_TIME = 1.25;

    // `subject`: the picture that flies; `from`: its start in stage space;
    // `startScale` none: the subject's width matches `targetWidth` (stage units).
    FlyingLessonOverlay(std::shared_ptr<display::DisplayObject> subject, display::Point from, double startScale,
                        double shownScale, bool skipable, bool cardVisibleDuringFlight, std::string titleKey,
                        std::string descriptionKey, std::shared_ptr<const OverlayServices> services);
    ~FlyingLessonOverlay() override;
    void show(std::function<void()> end);
    void dispose() override;

    const std::shared_ptr<display::DisplayObject>& subject() const { return subject_; }
    const std::shared_ptr<LessonMessageCard>& messageCard() const { return view_; }
    double startScale() const { return startScale_; }
    display::Point startPlace() const { return position_; }

private:
    void flyBack();

    std::shared_ptr<display::DisplayObject> subject_;
    display::Point from_, position_;
    double startScale_, shownScale_;
    bool skipable_, cardVisibleDuringFlight_;
    std::string titleKey_, descriptionKey_;
    std::shared_ptr<const OverlayServices> services_;
    std::shared_ptr<LessonMessageCard> view_;
    std::function<void()> onHiddenCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool confirmed_ = false;
};

// The lesson of a special card of the field: the card loops a short learning
// clip of that card inside it; the confirm is allowed once a cycle has played;
// confirm or skip hides it, and the end callback runs once when it is hidden.
class SpecialCardLearningOverlay : public display::Sprite {
public:
    SpecialCardLearningOverlay(std::string cardType, bool skipable, std::function<void()> end,
                               std::shared_ptr<const OverlayServices> services);
    ~SpecialCardLearningOverlay() override;
    void show();
    void dispose() override;

    const std::shared_ptr<LessonMessageCard>& messageCard() const { return view_; }
    const std::shared_ptr<anim::MovieClip>& learningAnimation() const { return learningAnimation_; }
    int cycles() const { return cycles_; }

private:
    void cycle();
    void startHide();

    std::shared_ptr<LessonMessageCard> view_;
    std::function<void()> onHiddenCallback_;
    std::shared_ptr<anim::MovieClip> learningAnimation_;
    std::shared_ptr<GAFMCUtils> player_;
    std::string cardType_;
    bool loopAnimation_ = true;
    int cycles_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The streak lesson: darkens the screen around the HUD's own streak meter,
// which it holds while shown, and points an arrow at the meter.
class StreakLearningOverlay : public display::Sprite {
public:
    static constexpr double ARROW_PADDING_X = 0;
    static constexpr double ARROW_PADDING_Y = 0;
    static constexpr int32_t SHADOW_PADDING = 10;
    static constexpr double FADE_TIME = 0.5;

    void addArrow(const ViewComponentData& streakMeter);
    void show(std::function<void()> end);
    void hide();
    void dispose() override;

    const std::shared_ptr<display::Quad>& shadow() const { return shadow_; }
    const std::shared_ptr<display::DisplayObject>& arrow() const { return arrow_; }

private:
    std::function<void()> onHiddenCallback_;
    std::shared_ptr<display::Quad> shadow_;
    std::shared_ptr<display::DisplayObject> arrow_;
    tween::Tween fade_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
