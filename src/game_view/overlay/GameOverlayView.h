#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "game_view/overlay/OverlayServices.h"
#include "mvc/IView.h"

namespace display {
class Quad;
}

namespace game {

class GAFMCUtils;
class IEndGameCoinsAnimationData;
class WinAnimation;
class WinGirlAnimation;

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

    explicit GameOverlayView(std::shared_ptr<const OverlayServices> services = {});
    ~GameOverlayView() override;

    const std::shared_ptr<const OverlayServices>& services() const { return services_; }

    // Plays one title; ignored (without its callback) while a title plays.
    void showTitleText(const std::string& text, bool isLongText, std::function<void()> callback = {});
    bool titlePlaying() const { return titleAnimationUtils_ != nullptr; }

    // The lesson of a special card; `end` when the player has read it.
    void showSpecialCardLearning(const std::string& cardType, bool couldSkip, std::function<void()> end);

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

protected:
    void holdTouches();
    void releaseTouches();

private:
    void showShadow();
    void hideShadow();

    std::shared_ptr<const OverlayServices> services_;
    std::shared_ptr<display::Sprite> hintsLayer_, specialCardLayer_;
    std::shared_ptr<display::Quad> shadow_;
    std::shared_ptr<GAFMCUtils> titleAnimationUtils_;
    std::shared_ptr<WinGirlAnimation> winGirl_;
    std::shared_ptr<WinAnimation> winAnimation_;
    std::shared_ptr<Destroyer> destroyer_ = std::make_shared<Destroyer>();
    int touchHolders_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
