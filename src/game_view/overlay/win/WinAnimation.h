#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_view/overlay/OverlayServices.h"
#include "model/LevelStars.h"

namespace display {
class Quad;
}
namespace anim {
class MovieClip;
}

namespace game {

class IEndGameCoinsAnimationData;
class IVictoryCoinsPlate;
class TotalCoinsView;

// The victory sequence: a big coin opens in the middle of the screen; each
// star reached for the first time blinks in the star meter (lent by the HUD)
// and its coins fly into the big coin, whose counter rolls up as they land;
// then the score counter blinks and the score bonus flies in the same way;
// the coin idles (an ad may multiply the reward); on a tap it closes and the
// whole total flies into the common HUD's coins plate. Taps skip ahead phase
// by phase. Every timer, tween and flight it starts dies with a skip or with
// the sequence.
class WinAnimation : public DestroyableSprite {
public:
    static constexpr double COINS_OFFSET_FROM_CENTER_X = 12;
    static constexpr double STARS_DELAY = 0.5;
    static constexpr double STAR_COINS_DELAY = 0.25;
    static constexpr double NEXT_STAR_DELAY = 50.0 / 60;
    static constexpr double SCORE_DELAY = 14.0 / 60;
    static constexpr double SCORE_COINS_DELAY = 0.25;
    static constexpr double FINAL_DELAY = 22.0 / 60;
    static constexpr double NO_FLIGHT_FINISH_DELAY = 0.8;
    static constexpr double COINS_TIME = 62.0 / 60;
    static constexpr double MARKET_COINS_TIME = 83.0 / 60;
    static constexpr int32_t MARKET_COINS = 7;
    static constexpr double ADS_COUNT_TIME = 0.6;

    enum Phase : uint32_t { COUNTING = 0, IDLE = 1, FINAL = 2 };
    // The answer to the ads offer: whether the video was watched to the end, and its coins.
    using AdsAnswer = std::function<void(bool shown, int32_t coins)>;
    // Sends the ads click (bubbling from the sequence) with the answer to call.
    using AdsClick = std::function<void(AdsAnswer answer)>;

    // Splits an amount into the coins of a flight: up to five parts that sum to it.
    static std::vector<int64_t> getCounts(int64_t value, int parts = 5);

    WinAnimation(std::shared_ptr<IEndGameCoinsAnimationData> animation, bool adsAvailable,
                 std::shared_ptr<const OverlayServices> services);
    ~WinAnimation() override;

    void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
    void setAdsClick(AdsClick click) { adsClick_ = std::move(click); }
    void start();
    void destroy() override;
    // A touch on the big coin's art (the coin, its rays, its counter) counts as
    // one on the tap zone below it; only the coin's buttons take their own.
    display::DisplayObject* hitTest(const display::Point& localPoint) override;

    Phase phase() const { return phase_; }
    bool skippable() const { return skippable_; }
    uint32_t totalCoinsReward() const { return totalCoinsReward_; }
    TotalCoinsView* totalCoins() const { return totalCoins_.get(); }
    const std::shared_ptr<display::Quad>& clickableZone() const { return clickableZone_; }
    const std::shared_ptr<display::Sprite>& hudContainer() const { return hudContainer_; }
    const std::shared_ptr<anim::MovieClip>& bigCoinClip() const { return bigCoin_; }
    double marketButtonAccrualTime() const { return marketButtonAccrualTime_; }

private:
    IVictoryCoinsPlate* plate() const;
    void delayed(double seconds, std::function<void()> fn);
    void lightStar(int32_t order, int32_t index);
    void flyStarCoins(int32_t starIndex);
    void flyScoreCoins();
    void toIdle();
    void onTap();
    void onAdsClicked();
    void onAdsAnswer(bool shown, int32_t coins);
    void finalPhase();
    void finish();
    void renewAnims();
    void giveHUDViewBack();

    std::function<void()> callback_;
    AdsClick adsClick_;
    std::shared_ptr<IEndGameCoinsAnimationData> animation_;
    std::shared_ptr<const OverlayServices> services_;
    LevelStars prevStars_, currStars_;
    GameFinishInfo gameFinishInfo_;
    uint32_t totalCoinsReward_ = 0;
    std::vector<std::pair<int32_t, int32_t>> starsToActivate_;  // (order, star index)
    Phase phase_ = COUNTING;
    bool skippable_ = true;
    std::shared_ptr<display::Sprite> hudContainer_;
    void layout();
    uint64_t sizeWatch_ = 0;
    std::shared_ptr<display::Quad> clickableZone_;
    std::shared_ptr<anim::MovieClip> bigCoin_;
    std::shared_ptr<TotalCoinsView> totalCoins_;
    bool firstCoinArrivedToMarketButton_ = false;
    double marketButtonAccrualTime_ = std::numeric_limits<double>::quiet_NaN();
    Destroyer destroyer_;
    std::shared_ptr<Destroyer> animsDestroyer_ = std::make_shared<Destroyer>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool finished_ = false, sequenceDestroyed_ = false;
    bool hudViewLent_ = false;
};

}  // namespace game
