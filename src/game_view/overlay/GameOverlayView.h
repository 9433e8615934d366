#pragma once

#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "game_view/overlay/OverlayServices.h"
#include "mvc/IView.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/core/cards/Card.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/overlay/GameBonusAnimator.h"

namespace display {
class Quad;
}

namespace game {

class GAFMCUtils;
class IEndGameCoinsAnimationData;
class WinAnimation;
class WinGirlAnimation;
class FlyingLessonOverlay;
class SpecialCardLearningOverlay;
class StreakLearningOverlay;
class StreakEffectOverlay;
class LayersParallax;
class LearningHeaderOverlay;
class LearningChameleonView;
class WildCardAnimator;

// The top-most view of the level screen: titles over the level, the lessons
// and, at the end of a won level, the half-dark shade, the victory character
// and the victory sequence. It has no rules of its own: its mediator calls it
// and it answers through the callbacks given with each call. It takes touches
// only while a piece that needs them is shown, so taps reach the field and the
// HUD below; the pieces are counted, so one piece ending never makes another
// still shown untouchable.
class GameOverlayView : public display::Sprite, public mvc::IView {
public:
    static constexpr const char* TITLE_CLIP = "BonusCardAnimationOverlay";
    static constexpr const char* LONG_TITLE_CLIP = "BonusCardAnimationLongLabelOverlay";
    static constexpr float SHADE_ALPHA = 0.5f;
    static constexpr float CHAMELEON_X = 100, CHAMELEON_Y = 150;
    // How much wider than its idle frames' box the tutorial's mascot is drawn at most.
    static constexpr float MASCOT_POSE_REACH = 0.2f;

    explicit GameOverlayView(std::shared_ptr<const OverlayServices> services = {});
    ~GameOverlayView() override;

    const std::shared_ptr<const OverlayServices>& services() const { return services_; }

    // Plays one title; ignored (without its callback) while a title plays.
    void showTitleText(const std::string& text, bool isLongText, std::function<void()> callback = {});
    bool titlePlaying() const { return titleAnimationUtils_ != nullptr; }

    // The tutorial's text banner, made on the first text and kept: a new text
    // replaces the one shown; with a click action the banner takes taps (and
    // the overlay takes touches for it while it does).
    void showLearningText(const std::string& text, bool movedDown, std::function<void()> click);
    // Calls back once the text has gone, at once when none is shown or there
    // is no banner yet.
    void hideLearningText(std::function<void()> hidden);
    LearningHeaderOverlay* learningTextOverlay() const { return learningTextOverlay_.get(); }
    // The tutorial's mascot, made once at `CHAMELEON_POSITION` above the banner
    // (made first, empty, when there is none); each show passes `movedDown` on.
    void showLearningChameleon(bool movedDown);
    void hideLearningChameleon();
    // Keeps the tutorial's banner from reaching over its mascot.
    void keepTheBannerBesideTheMascot();
    // What else the banner leaves uncovered (the level HUD's top row), asked
    // in the banner's coordinates each time a text shows; none: nothing.
    using BannerObstacles =
        std::function<std::vector<display::Rectangle>(const display::DisplayObject* space)>;
    void keepTheBannerOff(BannerObstacles obstacles) { bannerObstacles_ = std::move(obstacles); }
    LearningChameleonView* learningChameleon() const { return learningChameleon_.get(); }

    // Lessons. Each calls its end step once, when the player is done with it.
    // A lesson of a kind already shown builds nothing and ends at once (logged).
    void showSpecialCardLearning(const std::string& cardType, bool couldSkip, std::function<void()> end);
    void showBonusCardLearning(const CardPtr& card, const display::Point& position, std::function<void()> end);
    void showWildCardLearning(const ViewComponentData& target, bool couldSkip, std::function<void()> end);
    void showUndoLearning(const ViewComponentData& target, bool couldSkip, std::function<void()> end);
    // The streak lesson around the HUD's own streak meter, lent by `moveTo`
    // (which answers its snapshot) and given back by `moveBack`.
    void showStreakLearning(std::function<ViewComponentData(display::DisplayObjectContainer&)> moveTo,
                            std::function<void()> moveBack);
    void hideStreakLearning();

    // Bonuses: shown where they were won, flown where they go when applied.
    void showGameBonus(const GameBonusPtr& bonus, const ViewComponentData& place,
                       const GameBonusAnimator::AdditionalData& data = {});
    void playGameBonusAnimation(const GameBonusPtr& bonus, const std::optional<ViewComponentData>& to,
                                GameBonusAnimator::Callback callback);
    // Hint markers: one over each card to play (primary) and each card it goes
    // onto (secondary); markers of parallax layers follow their layer.
    void showHints(const std::vector<ViewComponentData>& primary, const std::vector<ViewComponentData>& secondary);
    void hideHints();
    std::size_t hintsShown() const { return hints_.size(); }
    const std::vector<std::shared_ptr<display::DisplayObject>>& hints() const { return hints_; }
    // The round's device-motion parallax; the first one given is kept.
    void setParallax(std::shared_ptr<LayersParallax> parallax);

    // A wild card flies from the HUD's dock to the deck's open card; the
    // completion when it lands.
    void showWildCardAnimation(const CardPtr& card, const ViewComponentData& from, const ViewComponentData& to,
                               std::function<void()> onComplete);

    // The streak meter's effects: a played card's trail, the bonus label.
    void showStreakBonusScore(const ViewComponentData& card, uint32_t bonus);
    void showStreakCardAnimation(const ViewComponentData& checkpoint, const ViewComponentData& card, uint32_t step,
                                 std::function<void()> callback);
    StreakEffectOverlay* streakEffectOverlay() const { return streakEffectOverlay_.get(); }
    GameBonusAnimator* gameBonusAnimator() const { return gameBonusAnimator_.get(); }
    FlyingLessonOverlay* bonusCardLearning() const { return bonusCardLearningOverlay_.get(); }
    FlyingLessonOverlay* undoLearning() const { return undoLearningOverlay_.get(); }
    FlyingLessonOverlay* wildCardLearning() const { return wildCardLearningOverlay_.get(); }
    SpecialCardLearningOverlay* specialCardLearning() const { return specialCardLearningOverlay_.get(); }

    // The shade, then the victory character; the shade stays after it.
    void showEndGameGirlAnimation(std::function<void()> callback = {});
    // The victory sequence; at its end the shade goes and the callback runs.
    void showEndGameCoinsAnimation(std::shared_ptr<IEndGameCoinsAnimationData> data, bool adsAvailable,
                                   std::function<void()> callback = {});

    // Touch-taking pieces now shown.
    int touchHolders() const { return touchHolders_; }
    const std::shared_ptr<display::Quad>& shadow() const { return shadow_; }
    WinAnimation* winAnimation() const { return winAnimation_.get(); }
    WinGirlAnimation* winGirl() const { return winGirl_.get(); }

    // Releases everything; nothing it started calls back afterwards. Idempotent.
    void destroy();
    void dispose() override;

protected:
    void holdTouches();
    void releaseTouches();

private:
    uint64_t sizeWatch_ = 0;
    void showFlyingLesson(std::shared_ptr<FlyingLessonOverlay>& slot, std::shared_ptr<FlyingLessonOverlay> lesson,
                          std::function<void()> end);
    StreakEffectOverlay& streakEffects();
    void addHint(const ViewComponentData& snapshot, const char* clip);
    void updateLayersOffset();
    void showShadow();
    void hideShadow();

    std::shared_ptr<const OverlayServices> services_;
    std::shared_ptr<display::Sprite> hintsLayer_, specialCardLayer_;
    std::shared_ptr<display::Quad> shadow_;
    std::shared_ptr<GAFMCUtils> titleAnimationUtils_;
    std::shared_ptr<WinGirlAnimation> winGirl_;
    std::shared_ptr<WinAnimation> winAnimation_;
    std::unique_ptr<GameBonusAnimator> gameBonusAnimator_;
    std::shared_ptr<StreakEffectOverlay> streakEffectOverlay_;
    std::unique_ptr<WildCardAnimator> wildCardAnimator_;
    std::shared_ptr<LearningHeaderOverlay> learningTextOverlay_;
    std::shared_ptr<LearningChameleonView> learningChameleon_;
    bool chameleonMade_ = false;
    bool bannerHoldsTouches_ = false;
    std::vector<std::shared_ptr<display::DisplayObject>> hints_;
    std::map<int, std::shared_ptr<display::Sprite>> hintContainers_;
    std::shared_ptr<LayersParallax> parallax_;
    runtime::ListenerId parallaxListener_ = 0;
    display::Point offsetHelper_;
    std::shared_ptr<FlyingLessonOverlay> bonusCardLearningOverlay_, wildCardLearningOverlay_, undoLearningOverlay_;
    std::shared_ptr<SpecialCardLearningOverlay> specialCardLearningOverlay_;
    std::shared_ptr<StreakLearningOverlay> streakLearningOverlay_;
    std::function<void()> streakMoveBack_;
    BannerObstacles bannerObstacles_;
    std::shared_ptr<Destroyer> destroyer_ = std::make_shared<Destroyer>();
    int touchHolders_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
