#include "dialogs/free_pack/PickAPrizeDialog.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/utils/Random.h"
#include "dialogs/coins/FlyingCoins.h"
#include "anim/ClipParts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "display/ColorMatrixFilter.h"
#include "display/Stage.h"
#include "graphics/hud/ICommonHUD.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "tween/TweenManager.h"

namespace game {

namespace {
constexpr const char* PICK_CARD = "pick_card";
constexpr const char* FLIP = "flip";
constexpr const char* OPENED = "opened";
constexpr const char* SHOWN = "shown";
}  // namespace

PickAPrizeDialog::PickAPrizeDialog(ICommonHUD* hud, bool livesGame)
    : StarlingDialog(CLIP_NAME, false), hud_(hud), livesGame_(livesGame) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (!view_) return;
    LocalizationStarling::translateResources(view_.get());
    if (auto* title = ArtContract::clip(view_.get(), "title")) {
        title_ = std::make_shared<DialogTitleViewHandler>(title);
        title_->setText(loc("pick_a_prize_dialog_title"));
        destroyer_.addChild(title_);
    }
    setNeededText(view_.get(), "message", loc("pick_a_prize_dialog_desc"));
    std::weak_ptr<bool> alive = alive_;
    for (int i = 0; i < CARDS; ++i) {
        auto card = neededClip(view_.get(), "card_" + std::to_string(i + 1));
        cards_.push_back(card);
        appeared_.push_back(false);
        if (!card) {
            cardButtons_.push_back(nullptr);
            continue;
        }
        card->stop(true);
        card->gotoAndStop(1);
        card->setVisible(false);
        // The won card's rays, glow and coin burst wait for the pick.
        if (anim::MovieClip* face = ArtContract::clip(card.get(), "content")) {
            if (auto* rays = ArtContract::part(face, "rays")) rays->setVisible(false);
            for (const char* effect : {"glow", "coins_splash"})
                if (anim::MovieClip* clip = ArtContract::clip(face, effect)) clip->gotoAndStop(1);
        }
        auto button = std::make_shared<GameButton>(card, "content", false);
        button->setSelectHandler([this, alive, i] {
            if (alive.lock()) pick(i);
        });
        destroyer_.addChild(button);
        cardButtons_.push_back(button);
    }
    if (auto again = neededClip(view_.get(), "watch_again")) {
        again->stop(true);
        again->gotoAndStop(1);
        again->setVisible(false);
        if (auto btn = neededClip(again.get(), "btn")) {
            watchAgain_ = std::make_shared<GameButton>(btn);
            watchAgain_->setLabel("label", loc("pick_a_prize_dialog_btn"));
            // A caption longer than its button (the Russian one) is set smaller until it fits.
            if (auto* content = dynamic_cast<anim::MovieClip*>(watchAgain_->content()))
                fitToFieldWidth(neededText(content, "label"));
            watchAgain_->setSelectHandler([this, alive] {
                if (!alive.lock() || watchAgainPressed_) return;
                watchAgainPressed_ = true;
                auto next = watchAgain;
                closeAction();
                if (next) next();
            });
            destroyer_.addChild(watchAgain_);
        }
    }
    if (auto closeClip = neededClip(view_.get(), "btn_close")) {
        closeClip->stop(true);
        closeClip->gotoAndStop(1);
        closeClip->setVisible(false);
        if (auto btn = neededClip(closeClip.get(), "btn")) {
            close_ = std::make_shared<GameButton>(btn);
            close_->extendHitArea();
            close_->setSelectHandler([this, alive] {
                if (alive.lock()) closeAction();
            });
            destroyer_.addChild(close_);
        }
    }
}

PickAPrizeDialog::~PickAPrizeDialog() { *alive_ = false; }

bool PickAPrizeDialog::cardTouchable(int index) const {
    return index >= 0 && index < CARDS && chosen_ < 0 && appeared_[std::size_t(index)];
}

void PickAPrizeDialog::preShow() {
    if (!hud_) return;
    hud_->moveViewOn(CommonHUDHost(static_cast<const display::DisplayObject*>(this)));
    hud_->openMarketAvailability(false);
    hud_->menuAvailability(false);
    if (livesGame_) hud_->setMoreLiveButtonVisible(false);
    hudMoved_ = true;
}

void PickAPrizeDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    // As tall as the game area allows, and never wider than it: in a portrait
    // window the height alone would run the three cards past both sides.
    // The width is the panel's at rest: its opening plays it in from 80 %, so
    // the first frame's width would let the shown panel and its close button
    // run past the window's sides.
    double width = originalWidth;
    if (view_ && view_->scaleX() > 0.01f) width = std::max(width, double(view_->width() / view_->scaleX()));
    double scale = gameHeight / 1080;
    if (width > 0) scale = std::min(scale, 0.96 * gameWidth / width);
    mainMovieClip_->setScale(static_cast<float>(scale));
}

void PickAPrizeDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double PickAPrizeDialog::timeShowShadow() const {
    return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25;
}

void PickAPrizeDialog::playShowAnimation(std::function<void()> completeCallback) {
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive, completeCallback] {
        if (completeCallback) completeCallback();
        if (alive.lock()) showCards();
    };
    try {
        GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playUntilFrame(std::string(SHOWN)).then(done);
    } catch (const std::invalid_argument&) {
        GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(done);
    }
}

void PickAPrizeDialog::showCards() {
    std::weak_ptr<bool> alive = alive_;
    for (int i = 0; i < CARDS; ++i) {
        auto appear = [this, alive, i] {
            if (!alive.lock() || isDestroyed()) return;
            auto card = cards_[std::size_t(i)];
            if (!card) return;
            card->setVisible(true);
            GAFMCUtils::create(card)->setDestroyer(destroyer_).playUntilFrame(std::string(PICK_CARD)).then([this, alive, i] {
                if (alive.lock()) appeared_[std::size_t(i)] = true;
            });
        };
        if (i == 0 || !tweens())
            appear();
        else
            tweens()->delayedCall(i * CARD_STEP_S, appear, this);
    }
}

void PickAPrizeDialog::pick(int index) {
    if (!cardTouchable(index)) return;
    chosen_ = index;
    for (auto& button : cardButtons_)
        if (button) button->clearSelectHandler();
    for (auto& card : cards_)
        if (card) card->setTouchable(false);
    auto chosenCard = cards_[std::size_t(index)];
    showReward(*chosenCard, reward);
    std::size_t missed = 0;
    for (int i = 0; i < CARDS; ++i)
        if (i != index && cards_[std::size_t(i)] && missed < missedRewards.size())
            showReward(*cards_[std::size_t(i)], missedRewards[missed++]);
    if (playSound) playSound("free_coins_received_mp3");
    if (hud_) hud_->pauseCoinsChanging();
    // The claim: once, at the pick, whatever the player does next.
    auto claim = std::move(completeCallback);
    completeCallback = nullptr;
    if (claim) claim();
    if (isDestroyed()) return;
    if (adsAvailableGetter && adsAvailableGetter()) playIn("watch_again");
    playIn("btn_close");
    openCard(chosenCard, [this] { glowChosen(); });
    if (auto bg = neededClip(chosenCard->clip("content"), "bg")) bg->gotoAndStop(2);
    view_->setChildIndex(chosenCard.get(), int(view_->numChildren()) - 1);
    std::weak_ptr<bool> alive = alive_;
    auto later = [this, alive] {
        if (alive.lock() && !isDestroyed()) openOthers();
    };
    if (tweens())
        tweens()->delayedCall(OTHERS_AFTER_S, later, this);
    else
        later();
}

void PickAPrizeDialog::openCard(const std::shared_ptr<anim::MovieClip>& card, std::function<void()> opened) {
    std::weak_ptr<bool> alive = alive_;
    // Half way through the turn the back gives way to the face.
    GAFMCUtils::create(card)->setDestroyer(destroyer_).playUntilFrame(std::string(FLIP)).then([this, alive, card, opened] {
        if (!alive.lock() || isDestroyed()) return;
        if (anim::MovieClip* face = card->clip("content"))
            if (auto* back = ArtContract::part(face, "back")) back->setVisible(false);
        GAFMCUtils::create(card)->setDestroyer(destroyer_).playUntilFrame(std::string(OPENED)).then([alive, opened] {
            if (alive.lock() && opened) opened();
        });
    });
}

void PickAPrizeDialog::playIn(const char* name) {
    auto clip = childClip(view_.get(), name);
    if (!clip) return;
    clip->setVisible(true);
    try {
        GAFMCUtils::create(clip)->setDestroyer(destroyer_).playUntilFrame(std::string(SHOWN));
    } catch (const std::invalid_argument&) {
        // Art without the play-in shows the button at once.
        clip->gotoAndStop(clip->totalFrames());
    }
}

void PickAPrizeDialog::glowChosen() {
    if (chosen_ < 0 || isDestroyed()) return;
    anim::MovieClip* face = cards_[std::size_t(chosen_)] ? cards_[std::size_t(chosen_)]->clip("content") : nullptr;
    if (!face) return;
    // The card's parts were told, if missing, when the dialog was made.
    // The coins burst out once; the rays turn for as long as the dialog shows.
    if (auto splash = childClip(face, "coins_splash")) GAFMCUtils::create(splash)->setDestroyer(destroyer_).playOnce();
    if (auto rays = childClip(face, "rays")) {
        rays->setVisible(true);
        GAFMCUtils::create(rays)->setDestroyer(destroyer_).loop(rays->totalFrames());
    }
    glowOnce();
}

void PickAPrizeDialog::glowOnce() {
    anim::MovieClip* face = chosen_ >= 0 && cards_[std::size_t(chosen_)] ? cards_[std::size_t(chosen_)]->clip("content") : nullptr;
    auto glow = face ? childClip(face, "glow") : nullptr;
    if (!glow || isDestroyed()) return;
    std::weak_ptr<bool> alive = alive_;
    glow->gotoAndStop(1);
    GAFMCUtils::create(glow)->setDestroyer(destroyer_).playOnce().then([this, alive] {
        if (!alive.lock() || isDestroyed()) return;
        // Again after a wait of its own, between the shortest and the longest.
        const double wait = GLOW_WAIT_MIN_S + (GLOW_WAIT_MAX_S - GLOW_WAIT_MIN_S) * Random::nextDouble();
        if (tweens()) tweens()->delayedCall(wait, [this, alive] {
                if (alive.lock()) glowOnce();
            }, this);
    });
}

void PickAPrizeDialog::showReward(anim::MovieClip& card, const FreePackContent& content) {
    anim::MovieClip* face = card.clip("content");
    if (!face) return;
    if (auto* amount = ArtContract::clip(face, "amount"))
        if (auto* label = ArtContract::text(amount, "label")) label->setText(std::to_string(content.coins));
    if (auto* pile = ArtContract::clip(face, "coins")) {
        try {
            pile->gotoAndStop(content.size);
        } catch (const std::exception&) {
            // A size the art does not draw shows the first pile.
            Log::w("PickAPrizeDialog", "no coin pile \"" + content.size + "\"");
            pile->gotoAndStop(1);
        }
    }
}

void PickAPrizeDialog::openOthers() {
    std::weak_ptr<bool> alive = alive_;
    int order = 0;
    for (int i = 0; i < CARDS; ++i) {
        auto card = cards_[std::size_t(i)];
        if (i == chosen_ || !card) continue;
        if (auto bg = neededClip(card->clip("content"), "bg")) bg->gotoAndStop(1);
        // The missed prizes are shaded a little darker than the won one.
        auto shade = std::make_shared<display::ColorMatrixFilter>();
        shade->adjustBrightness(float(MISSED_BRIGHTNESS));
        card->setFilter(shade);
        const bool second = order == 1;
        auto open = [this, alive, card, second] {
            if (!alive.lock() || isDestroyed()) return;
            openCard(card, nullptr);
            if (second) flyCoins();
        };
        if (order == 0 || !tweens())
            open();
        else
            tweens()->delayedCall(order * CARD_STEP_S, open, this);
        ++order;
    }
}

void PickAPrizeDialog::flyCoins() {
    if (!hud_ || chosen_ < 0 || coins_) return;
    auto container = hud_->coinsAnimationContainer();
    auto card = cards_[std::size_t(chosen_)];
    if (!container || !card || !stage()) return;
    const display::Rectangle b = card->getBounds(stage());
    const display::Point from(b.x + b.width / 2, b.y + b.height / 2);
    coins_ = std::make_shared<FlyingCoins>(from, hud_->getMarketButtonPosition(), FLYING_COINS, container,
                                           mainMovieClip_->scaleX());
    std::weak_ptr<bool> alive = alive_;
    coins_->onCoin = [this, alive](double, bool) {
        if (!alive.lock()) return;
        if (playSound) playSound("level_passing_coins_mp3");
        if (hud_) hud_->resumeCoinsChanging();
    };
    destroyer_.addChild(coins_);
    coins_->start(2, -0.2, 80);
}

void PickAPrizeDialog::restoreHud() {
    if (!hudMoved_ || !hud_) return;
    hudMoved_ = false;
    hud_->resumeCoinsChanging();
    if (hud_->isViewOn(CommonHUDHost(static_cast<const display::DisplayObject*>(this)))) hud_->moveViewOnCurrentLayer();
    hud_->openMarketAvailability(true);
    hud_->menuAvailability(true);
    if (livesGame_) hud_->setMoreLiveButtonVisible(true);
}

void PickAPrizeDialog::closeAction() {
    restoreHud();
    StarlingDialog::closeAction();
}

void PickAPrizeDialog::actionOnClose() { restoreHud(); }

void PickAPrizeDialog::destroy() {
    if (isDestroyed()) return;
    restoreHud();
    *alive_ = false;
    if (tweens()) tweens()->killTweensOf(this);
    completeCallback = nullptr;
    adsAvailableGetter = nullptr;
    watchAgain = nullptr;
    missedRewards.clear();
    destroyer_.destroy();
    coins_.reset();
    cardButtons_.clear();
    StarlingDialog::destroy();
}

}  // namespace game
