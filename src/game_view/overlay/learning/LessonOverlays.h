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
#include "game_view/overlay/learning/LearningMessageOverlay.h"
#include "game_view/overlay/learning/TargetLearningOverlay.h"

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

// A lesson whose subject flies from where it stands in the game to above the
// card, turning one full turn, and back again on the confirm: the wild card,
// a deck bonus card, the undo button and the start-level dialog's boosters.
// Skip counts as confirm. The subject starts on whole pixels and comes back
// to the exact point it left.
class FlyingLessonOverlay : public TargetLearningOverlay {
public:
    static constexpr double FLIGHT_TIME = ANIMATION_DURATION;

    // `subject`: the picture that flies; `from`: its start in stage space;
    // `startScale`: its scale there; `shownScale`: its scale over the card.
    FlyingLessonOverlay(std::shared_ptr<display::DisplayObject> subject, display::Point from, double startScale,
                        double shownScale, bool skipable, bool cardVisibleDuringFlight, std::string titleKey,
                        std::string descriptionKey, std::shared_ptr<const OverlayServices> services);
    ~FlyingLessonOverlay() override;

    const std::shared_ptr<display::DisplayObject>& subject() const { return item(); }
    double startScale() const override { return startScale_; }
    display::Point startPlace() const { return itemStartPlace(); }

protected:
    bool skippable() const override { return skipable_; }
    std::shared_ptr<display::DisplayObject> createItem() override { return subject_; }
    display::Point startPos() override { return globalToLocal(from_); }
    std::string title() const override;
    std::string text() const override;
    double shownScale() const override { return shownScale_; }
    bool cardVisibleDuringFlight() const override { return cardVisibleDuringFlight_; }
    std::string loc(const std::string& key) const override;

private:
    std::shared_ptr<display::DisplayObject> subject_;
    display::Point from_;
    double startScale_, shownScale_;
    bool skipable_, cardVisibleDuringFlight_;
    std::string titleKey_, descriptionKey_;
    std::shared_ptr<const OverlayServices> services_;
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

    const std::shared_ptr<LearningMessageOverlay>& messageCard() const { return view_; }
    const std::shared_ptr<anim::MovieClip>& learningAnimation() const { return learningAnimation_; }
    int cycles() const { return cycles_; }

private:
    void cycle();
    void startHide();

    std::shared_ptr<LearningMessageOverlay> view_;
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
