/*
 * Plays a win's coin count-up as a queue of delayed calls, then passes the total on to the HUD's
 * coins plate. The constructor works out which stars are new and builds the layers; start()
 * borrows the HUD views and queues the whole timeline, which ends in toIdle(). phase_ goes from
 * COUNTING to IDLE to FINAL, and finish() returns what was borrowed and fires the callback. Work
 * that a tap may cancel hangs on animsDestroyer_, while alive_ turns callbacks that come after
 * destroy() into no-ops.
 */
#include "game_view/overlay/win/WinAnimation.h"

#include <cmath>

#include "core/destroyer/FunctionDestroyer.h"
#include "core/destroyer/TweenDestroyer.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/SMovieClip.h"
#include "dialogs/coins/FlyingCoins.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/win/IVictoryCoinsPlate.h"
#include "game_view/overlay/win/TotalCoinsView.h"

namespace game {

namespace {

constexpr const char* LEVEL_PASSING_COINS = "level_passing_coins_mp3";
constexpr const char* FREE_COINS_RECEIVED = "free_coins_received_mp3";

// Ids above 3 share the third sound, so 5 gives level_star_3_mp3.
std::string starSound(int32_t id) { return "level_star_" + std::to_string(id < 3 ? id : 3) + "_mp3"; }

}  // namespace

// Rounds the running total rather than each part, so the rounding errors cancel and the parts add
// up to the value. For 7 in 5 parts the running totals are 1, 3, 4, 6, 7 and the parts 1, 2, 1, 2,
// 1. A value or part count of zero or less gives an empty list.
std::vector<int64_t> WinAnimation::getCounts(int64_t value, int parts) {
    std::vector<int64_t> counts;
    if (value <= 0 || parts <= 0) return counts;
    const double d = double(value) / parts;
    int64_t before = 0;
    for (int i = 1; i <= parts; ++i) {
        // Halves round up.
        const int64_t running = int64_t(std::floor(d * i + 0.5));
        // Zero parts are dropped, so a small value gives fewer coins: 3 in 5 parts has running
        // totals 1, 1, 2, 2, 3 and yields three parts of 1.
        if (running - before != 0) counts.push_back(running - before);
        before = running;
    }
    return counts;
}

// Without services a default OverlayServices stands in, so the methods can use services_ with no
// null check. animation_ may stay null and is checked at each use.
WinAnimation::WinAnimation(std::shared_ptr<IEndGameCoinsAnimationData> animation, bool adsAvailable,
                           std::shared_ptr<const OverlayServices> services)
    : animation_(std::move(animation)),
      services_(services ? std::move(services) : std::make_shared<const OverlayServices>()) {
    if (animation_) {
        prevStars_ = animation_->prevStars().value_or(LevelStars());
        gameFinishInfo_ = animation_->gameFinishInfo().value_or(GameFinishInfo());
    }
    currStars_ = gameFinishInfo_.levelStars;
    // Never negative, whatever the finish info says.
    totalCoinsReward_ = uint32_t(std::max<int32_t>(0, gameFinishInfo_.getTotalCoinsReward()));
    int32_t order = 0;
    // Only stars that were unlit before and are lit now get queued. With the first star already
    // held and all three reached, the list is (0, 1), (1, 2): the order counts new stars, the
    // index names the slot.
    const bool before[3] = {prevStars_.first(), prevStars_.second(), prevStars_.third()};
    const bool now[3] = {currStars_.first(), currStars_.second(), currStars_.third()};
    for (int32_t i = 0; i < 3; ++i)
        if (!before[i] && now[i]) starsToActivate_.push_back({order++, i});

    hudContainer_ = std::make_shared<display::Sprite>();
    hudContainer_->setTouchable(false);

    bigCoin_ = std::make_shared<SMovieClip>("WinBigCoin");
    auto content = std::dynamic_pointer_cast<anim::MovieClip>(bigCoin_->getChildByName("content"));
    totalCoins_ = std::make_shared<TotalCoinsView>(content ? content : bigCoin_, *services_, 0);
    destroyer_.addChild(totalCoins_);
    totalCoins_->adsProbability(adsAvailable);
    // The handlers below capture a bare this. destroy() resets alive_, so a handler that fires
    // later finds the weak pointer empty and does nothing.
    std::weak_ptr<bool> alive = alive_;
    totalCoins_->setAdsHandler([this, alive] {
        if (alive.lock()) onAdsClicked();
    });
    totalCoins_->setContinueHandler([this, alive] {
        if (alive.lock()) onTap();
    });
    // While an ad is on offer the counting can't be skipped by a tap; toIdle() lifts this once the
    // coins are in.
    skippable_ = !adsAvailable;

    clickableZone_ = std::make_shared<display::Quad>(1, 1, 0x000000);
    clickableZone_->setAlpha(0);
    clickableZone_->addEventListener(display::TouchEvent::TOUCH, [this, alive](runtime::Event& event) {
        if (!alive.lock()) return;
        auto& touch = static_cast<display::TouchEvent&>(event);
        if (touch.getTouch(clickableZone_.get(), display::TouchPhase::Ended)) onTap();
    });

    // The order matters to hitTest(): the coin is above the tap zone and would otherwise keep the
    // touches on its art.
    addChild(hudContainer_);
    addChild(clickableZone_);
    addChild(bigCoin_);
    layout();
    sizeWatch_ = ViewEnv::watchGameSize([this, alive] {
        if (alive.lock()) layout();
    });
}

void WinAnimation::layout() {
    // The coin is drawn for the design height; a window taller than the design
    // shape shows it in the middle at that size.
    const double width = ViewEnv::gameWidth(), height = ViewEnv::gameHeight();
    // The art's own height is 1080, so a design height of 720 would give a scale of about 0.667.
    const float scale = float(ViewEnv::designHeight() / 1080.0);
    bigCoin_->setScaleX(scale);
    bigCoin_->setScaleY(scale);
    bigCoin_->setX(float(width / 2 + COINS_OFFSET_FROM_CENTER_X));
    bigCoin_->setY(float(height / 2));
    clickableZone_->setSize(float(width), float(height));
}

// Covers an owner that drops the sequence without calling destroy(); after an earlier destroy()
// the call returns at once.
WinAnimation::~WinAnimation() { destroy(); }

display::DisplayObject* WinAnimation::hitTest(const display::Point& localPoint) {
    display::DisplayObject* hit = DestroyableSprite::hitTest(localPoint);
    if (!hit || !bigCoin_ || !clickableZone_ || !clickableZone_->touchable()) return hit;
    // The big coin lies above the tap zone: its art would take every touch on
    // the middle of the screen and a tap there would skip nothing.
    for (display::DisplayObject* object = hit; object && object != this; object = object->parent()) {
        // Buttons are looked for first on the way up, because they sit inside the big coin and
        // would otherwise be redirected to the tap zone too.
        if (GameButton::tryGetByTarget(object)) return hit;
        if (object == bigCoin_.get()) return clickableZone_.get();
    }
    return hit;
}

// Looked up anew at each use and possibly null, so callers check the result.
IVictoryCoinsPlate* WinAnimation::plate() const { return services_->coinsPlate; }

// The timer belongs to animsDestroyer_, so renewAnims() cancels it along with the flights.
// Anything that must survive a skip can't be scheduled through here.
void WinAnimation::delayed(double seconds, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    animsDestroyer_->addChild(std::make_shared<TweenDestroyer>(ViewEnv::tweens().delayedCall(seconds, [alive, fn] {
        if (alive.lock()) fn();
    })));
}

void WinAnimation::start() {
    if (sequenceDestroyed_) return;
    if (animation_) animation_->moveStarMeterTo(*hudContainer_);
    if (auto* p = plate()) {
        p->marketAvailability(true);
        p->openMarketAvailability(false);
        p->moveViewOn(*hudContainer_);
        // Remembers that the view is on loan, so that giveHUDViewBack() returns it once and only
        // if it was taken.
        hudViewLent_ = true;
        // The plate shows over the round's top row: the star meter keeps clear of it.
        if (animation_) animation_->keepStarMeterClearOf([p] { return p->plateBounds(); });
        p->menuAvailability(false);
    }
    totalCoins_->show();
    // The whole counting is timed from here, so no step waits for the one
    // before it to have run.
    double t = STARS_DELAY;
    // With two new stars the first lights at 0.5 s and sends its coins at 0.75 s, the second at
    // about 1.58 s and 1.83 s. The score then blinks at about 3.13 s and its coins leave at 3.38
    // s. With no new star the blink comes at about 0.73 s.
    for (const auto& [order, index] : starsToActivate_) {
        delayed(t, [this, order = order, index = index] { lightStar(order, index); });
        delayed(t + STAR_COINS_DELAY, [this, index = index] { flyStarCoins(index); });
        t += STAR_COINS_DELAY + NEXT_STAR_DELAY;
    }
    if (!starsToActivate_.empty()) t += SCORE_DELAY;
    delayed(t + SCORE_DELAY, [this] {
        services_->sound(starSound(1));
        if (animation_) animation_->scoreBlink();
    });
    delayed(t + SCORE_DELAY + SCORE_COINS_DELAY, [this] { flyScoreCoins(); });
}

// The sound follows the order among the new stars, not the slot: if only the third star is new, it
// plays the first sound while slot 2 lights up.
void WinAnimation::lightStar(int32_t order, int32_t index) {
    services_->sound(starSound(order + 1));
    if (animation_) animation_->activateStar(index);
}

// A star with no entry in starCoins counts as zero coins and starts no flight.
void WinAnimation::flyStarCoins(int32_t starIndex) {
    const uint32_t coins =
        starIndex < int32_t(gameFinishInfo_.starCoins.size()) ? gameFinishInfo_.starCoins[std::size_t(starIndex)] : 0;
    const std::vector<int64_t> parts = getCounts(coins);
    const std::string name = "star_" + std::to_string(starIndex);
    totalCoins_->addCoins(name, parts);
    if (parts.empty()) return;
    const display::Point from = animation_ ? animation_->getStarPivot(starIndex) : display::Point();
    // shared_from_this() needs the sequence to be owned by a shared_ptr already, so flights can't
    // be launched from the constructor.
    auto self = std::static_pointer_cast<display::DisplayObjectContainer>(shared_from_this());
    // One flying coin per part, so that each landing has its own part to add to the counter.
    auto flight = std::make_shared<FlyingCoins>(from, totalCoins_->getCoinsArrivalPoint(), int32_t(parts.size()), self,
                                                1.0, 0);
    animsDestroyer_->addChild(flight);
    std::weak_ptr<bool> alive = alive_;
    flight->onCoin = [this, alive, name](double, bool isLast) {
        if (!alive.lock()) return;
        services_->sound(LEVEL_PASSING_COINS);
        if (!isLast)
            totalCoins_->startUpdateAnimation();
        else
            totalCoins_->stopUpdateAnimation();
        totalCoins_->updateCoins(name);
    };
    services_->sound(LEVEL_PASSING_COINS);
    flight->start(COINS_TIME, -0.16, 75);
}

// Counting ends here on both paths: with no bonus toIdle() runs at once, otherwise when the last
// coin lands. Dropping either call would leave the sequence in COUNTING.
void WinAnimation::flyScoreCoins() {
    const std::vector<int64_t> parts = getCounts(gameFinishInfo_.scoreBonusCoins);
    if (parts.empty()) {
        toIdle();
        return;
    }
    totalCoins_->addCoins("score", parts);
    const display::Point from = animation_ ? animation_->getScoresPivot() : display::Point();
    auto self = std::static_pointer_cast<display::DisplayObjectContainer>(shared_from_this());
    auto flight = std::make_shared<FlyingCoins>(from, totalCoins_->getCoinsArrivalPoint(), int32_t(parts.size()), self,
                                                1.0, 0);
    animsDestroyer_->addChild(flight);
    std::weak_ptr<bool> alive = alive_;
    flight->onCoin = [this, alive](double, bool isLast) {
        if (!alive.lock()) return;
        services_->sound(LEVEL_PASSING_COINS);
        if (!isLast)
            totalCoins_->startUpdateAnimation();
        else
            totalCoins_->stopUpdateAnimation();
        totalCoins_->updateCoins("score");
        if (isLast) toIdle();
    };
    flight->start(COINS_TIME, 0.16, 70);
}

void WinAnimation::toIdle() {
    phase_ = IDLE;
    skippable_ = true;
    totalCoins_->idle();
}

// The destroyed group is replaced because the next phase adds its own timers and flights to it.
void WinAnimation::renewAnims() {
    animsDestroyer_->destroy();
    animsDestroyer_ = std::make_shared<Destroyer>();
}

// A tap while counting jumps to the full total, a tap while idle starts the closing, and a tap in
// the final phase does nothing.
void WinAnimation::onTap() {
    if (!skippable_ || sequenceDestroyed_) return;
    if (phase_ == COUNTING) {
        renewAnims();
        totalCoins_->stopCoinsUpdate();
        // The cancelled landings will no longer add their parts, so the counter is set straight to
        // the full reward.
        totalCoins_->setTweeningValue(totalCoinsReward_);
        toIdle();
    } else if (phase_ == IDLE) {
        // An ad's count-up may still be running at this point; it is cut short and the counter
        // shows its end value before the coin closes.
        renewAnims();
        totalCoins_->stopCoinsUpdate();
        totalCoins_->setTweeningValue(totalCoinsReward_);
        finalPhase();
    }
}

// Taps stay blocked until the answer is called, so the sequence can't close under a running ad.
// With no ads hook set, the answer is an immediate refusal, which unblocks them.
void WinAnimation::onAdsClicked() {
    skippable_ = false;
    std::weak_ptr<bool> alive = alive_;
    AdsAnswer answer = [this, alive](bool shown, int32_t coins) {
        if (alive.lock()) onAdsAnswer(shown, coins);
    };
    if (adsClick_)
        adsClick_(answer);
    else
        answer(false, 0);
}

void WinAnimation::onAdsAnswer(bool shown, int32_t coins) {
    skippable_ = true;
    // A refused or unfinished ad leaves the handler in place, so the offer can be clicked again. A
    // watched one removes it below, before the coins are added.
    if (!shown) return;
    totalCoins_->setAdsHandler(nullptr);
    totalCoins_->onAdsShown();
    // An ad never takes coins away.
    totalCoinsReward_ += uint32_t(std::max<int32_t>(0, coins));
    totalCoins_->tweenValueTo(totalCoinsReward_, ADS_COUNT_TIME);
    std::weak_ptr<TotalCoinsView> coinsView = totalCoins_;
    // Ties the count-up to the cancellable group. The weak pointer keeps the group from prolonging
    // the view's life.
    animsDestroyer_->addChild(std::make_shared<FunctionDestroyer>([coinsView] {
        if (auto v = coinsView.lock()) v->stopCoinsUpdate();
    }));
    services_->sound(FREE_COINS_RECEIVED);
}

void WinAnimation::finalPhase() {
    phase_ = FINAL;
    delayed(FINAL_DELAY, [this] {
        totalCoins_->hide();
        IVictoryCoinsPlate* p = plate();
        // With no plate, a hidden plate or nothing to pay there is no flight, but finish() must
        // still be reached or the callback would never fire.
        if (!p || !p->visible() || totalCoinsReward_ == 0) {
            if (p) p->resumeCoinsChanging();
            delayed(NO_FLIGHT_FINISH_DELAY, [this] { finish(); });
            return;
        }
        p->fakeAddCoinsToCounter(int32_t(totalCoinsReward_));
        auto container = p->coinsAnimationContainer();
        if (!container) {
            p->resumeCoinsChanging();
            delayed(NO_FLIGHT_FINISH_DELAY, [this] { finish(); });
            return;
        }
        // The coins fly inside the plate's container, so they take the horizontal scale between
        // this view and that container.
        const double scale = getTransformationMatrix(container.get()).a;
        auto flight = std::make_shared<FlyingCoins>(totalCoins_->getCoinsStartingPoint(), p->getMarketButtonPosition(),
                                                    MARKET_COINS, container, scale, -1);
        animsDestroyer_->addChild(flight);
        std::weak_ptr<bool> alive = alive_;
        flight->onCoin = [this, alive](double, bool isLast) {
            if (!alive.lock()) return;
            services_->sound(LEVEL_PASSING_COINS);
            IVictoryCoinsPlate* plateNow = plate();
            // The plate's counter starts rolling at the first landing, and the flag keeps later
            // coins from restarting it.
            if (!isLast && !firstCoinArrivedToMarketButton_) {
                firstCoinArrivedToMarketButton_ = true;
                if (plateNow) {
                    plateNow->resumeCoinsChanging(marketButtonAccrualTime_);
                    plateNow->startCoinsUpdateAnimation();
                }
            }
            if (isLast) {
                if (plateNow) plateNow->stopCoinsUpdateAnimation();
                finish();
            }
        };
        services_->sound(LEVEL_PASSING_COINS);
        flight->start(MARKET_COINS_TIME, -0.2, 80);
        // Must be stored before the first coin lands, since the handler above reads it then; until
        // now it is NaN.
        marketButtonAccrualTime_ = flight->coinsArrivingTime();
    });
}

void WinAnimation::finish() {
    if (finished_) return;
    finished_ = true;
    if (auto* p = plate()) {
        p->openMarketAvailability(true);
        p->menuAvailability(true);
    }
    if (animation_) animation_->moveStarMeterBack();
    // The view goes back before the host takes the sequence down, whenever the
    // level's end comes for it.
    giveHUDViewBack();
    // Moved to a local first: the callback may destroy the sequence, which clears callback_, and
    // the running function must outlive that.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

void WinAnimation::giveHUDViewBack() {
    if (!hudViewLent_) return;
    hudViewLent_ = false;
    if (auto* p = plate()) p->moveViewBack();
}

// alive_ is reset before the timers and flights are torn down, so a callback set off by the
// teardown finds it empty. finish() is not called, so a sequence destroyed early never fires its
// callback.
void WinAnimation::destroy() {
    if (destroyInvoked()) return;
    ViewEnv::unwatchGameSize(sizeWatch_);
    sequenceDestroyed_ = true;
    alive_.reset();
    if (clickableZone_) clickableZone_->removeEventListeners();
    // The HUD container holds only what was lent (the star meter, the common
    // HUD's view): it leaves whole, never disposed with the sequence. The plate
    // is not asked here, since the sequence may go after its owner.
    hudViewLent_ = false;
    if (hudContainer_) hudContainer_->removeChildren(0, -1, false);
    animsDestroyer_->destroy();
    destroyer_.destroy();
    if (animation_) animation_->destroy();
    animation_.reset();
    callback_ = nullptr;
    adsClick_ = nullptr;
    DestroyableSprite::destroy();
}

}  // namespace game
