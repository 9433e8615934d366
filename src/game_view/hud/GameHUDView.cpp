/*
 * Draws the classic HUD from the GameLayerHUD art clip and reports its clicks as GameHUDEvents,
 * leaving the response to the listeners. The constructor resets the art and attaches the click
 * handlers; later calls find parts by dotted path and skip those the art lacks. Tweens are tied to
 * alive_ and one-shot clip plays leave a cancel in cancels_, so destroy() can end both. Booster
 * clicks and tooltips need showBoosters() first, and the wild-card price belongs before its count.
 * The free-cards offer lends the more-cards button to an overlay and takes it back once the shade
 * has faded.
 */
#include "game_view/hud/GameHUDView.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "screen/display/MovieClipUtils.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "core/logger/Log.h"
#include "screen/stage3d/ButtonUtils.h"
#include "core/time/TimeUtils.h"
#include "screen/utils/TextFieldUtils.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "graphics/tooltip/TooltipOverlay.h"
#include "vector/SimpleButton.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "GameHUDView";

// Accepts a null parent and answers null for it, as for a parent that holds no children, so
// lookups can be nested without a test at each step. The pointer is borrowed from the tree.
vector::DisplayObject* childOf(vector::DisplayObject* parent, const std::string& name) {
    auto* container = dynamic_cast<vector::DisplayObjectContainer*>(parent);
    if (!container) return nullptr;
    return container->getChildByName(name).get();
}

// Turns a borrowed tree pointer into an owning one, which the play helpers take. The object must
// already be owned by a shared_ptr; null or another kind of object gives null.
std::shared_ptr<vector::MovieClip> clipAt(vector::DisplayObject* object) {
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<vector::MovieClip>(object->shared_from_this());
}

// A tween of one number of an object of the classic tree.
tween::Tween tweenValue(const void* key, double time, std::function<double()> get,
                        std::function<void(double)> set, double end) {
    // The key is what killTweensOf matches later, so a caller that wants to replace a running
    // tween must pass the same address to both.
    tween::Tween t = ViewEnv::tweens().to(static_cast<tween::TargetKey>(key), time);
    t.prop("v", std::move(get), std::move(set), end);
    return t;
}

// Both axes run in one tween keyed by the object. The accessors hold the bare pointer, so each
// caller ties the tween to alive_ to keep it from writing to the object after the view is
// destroyed.
tween::Tween tweenScale(vector::DisplayObject* o, double time, double end) {
    tween::Tween t = ViewEnv::tweens().to(static_cast<tween::TargetKey>(o), time);
    t.prop(
        "scaleX", [o] { return double(o->scaleX()); }, [o](double v) { o->setScaleX(float(v)); }, end);
    t.prop(
        "scaleY", [o] { return double(o->scaleY()); }, [o](double v) { o->setScaleY(float(v)); }, end);
    return t;
}

tween::Tween tweenAlpha(vector::DisplayObject* o, double time, double end) {
    return tweenValue(
        o, time, [o] { return double(o->alpha()); }, [o](double v) { o->setAlpha(float(v)); }, end);
}

}  // namespace

GameHUDView::GameHUDView(Env env) : env_(std::move(env)) {
    clip_ = env_.factory ? env_.factory->createMovieClip("GameLayerHUD") : nullptr;
    // An empty clip stands in when the factory or the art is absent, so the code below can use
    // clip_ without null tests while each part lookup simply finds nothing.
    if (!clip_) {
        Log::w(LOG_TITLE, "no clip GameLayerHUD: the classic HUD stays empty");
        clip_ = std::make_shared<vector::MovieClip>();
    }
    const std::string frame = env_.coinsGame ? "coins" : "lives";
    // The frame is sought by its label; art without the wanted label stays on the frame it is on.
    for (const auto& [label, number] : clip_->labels())
        if (label == frame) clip_->gotoAndStop(number);
    clip_->setX(CLIP_X);
    clip_->setY(CLIP_Y);
    addChild(clip_);

    // The shade of the free-cards offer, as large as the game area; not shown yet.
    shade_ = std::make_shared<vector::Sprite>();
    shade_->graphics().beginFill(0x000000, SHADE_ALPHA);
    shade_->graphics().drawRect(0, 0, float(env_.gameWidth), float(env_.gameHeight));
    shade_->graphics().endFill();

    if (auto wild = clipAt(part("btn_wild_card"))) ButtonUtils::createButtonFromMovieClip(wild);
    stopCham();
    // Kept as an owning pointer because part() searches down from clip_ and would miss the button
    // while the free-cards offer has it under another parent.
    moreCardsButton_ = part("btn_5_cards") ? part("btn_5_cards")->shared_from_this() : nullptr;

    // Builds one click handler per event type. The handlers capture this, which holds because
    // listen() tests alive_ before it calls them.
    auto sendEvent = [this](runtime::EventKey<void> type) {
        return [this, type] {
            if (destroyed_) return;
            GameHUDEvent event(type);
            dispatchEvent(event);
        };
    };
    listen("btn_settings", sendEvent(GameHUDEvent::SETTINGS_CLICKED));
    listen("btn_wild_card", sendEvent(GameHUDEvent::WILD_CARD_CLICKED));
    for (int i = 1; i <= 3; ++i)
        listen("btn_booster_" + std::to_string(i), [this, i] {
            // The id is looked up at click time, since showBoosters() fills the list long after
            // this handler is attached. With two ids stored, button 3 sends nothing.
            if (destroyed_ || std::size_t(i) > boosterIds_.size()) return;
            GameHUDEvent event(GameHUDEvent::BOOSTER_CLICKED,
                               runtime::Json{{"booster", boosterIds_[std::size_t(i - 1)]}});
            dispatchEvent(event);
        });
    // The HUD's own play-on buttons buy cards only: no bonus card was chosen.
    auto playOn = [this] {
        if (destroyed_) return;
        GameHUDEvent event(GameHUDEvent::PLAY_ON_CLICKED, PlayOnBonusesPtr());
        dispatchEvent(event);
    };
    listen("btn_end_game", playOn);
    listen("btn_5_cards", playOn);
    listen("btn_undo", sendEvent(GameHUDEvent::UNDO_CLICKED));
    listen("help_btn", sendEvent(GameHUDEvent::HELP_CLICKED));

    setWildCardVisible(env_.wildCardAllowed);
    setHelpButtonVisible(false);
    // Frame 1 means "time not yet run out" to setSecondsLeft(), which plays the star only from
    // there.
    if (auto star = clipAt(part("top_pane.timer.star"))) star->gotoAndStop(1);
    for (const char* cp : {"cp_1", "cp_2", "cp_3"})
        if (auto* c = dynamic_cast<vector::MovieClip*>(part(std::string("top_pane.streak_meter.") + cp)))
            stopMovieClipRecursively(c);
    if (auto* bar = part("top_pane.streak_meter.bar")) bar->setX(BAR_ZERO);
    for (const char* hidden : {"top_pane.streak_meter.x2", "top_pane.timer.anim"})
        if (auto c = clipAt(part(hidden))) {
            c->gotoAndStop(1);
            c->setVisible(false);
        }
    if (auto* pane = part("top_pane")) pane->setVisible(false);
}

// Covers a view dropped without an explicit destroy(); if that already ran, the second call
// returns at once.
GameHUDView::~GameHUDView() {
    destroy();
}

// Walks one name per dot, so "top_pane.timer.star" visits top_pane, then timer, then star, and
// stops with null at the first name not found. An empty path gives the clip itself. Once destroy()
// has released clip_ each path gives null, which turns later setter calls on named parts into
// no-ops.
vector::DisplayObject* GameHUDView::part(const std::string& path) const {
    vector::DisplayObject* at = clip_.get();
    std::stringstream names(path);
    for (std::string name; at && std::getline(names, name, '.');) at = childOf(at, name);
    return at;
}

// Null covers both a missing part and a part that is not a text field.
vector::TextField* GameHUDView::text(const std::string& path) const {
    return dynamic_cast<vector::TextField*>(part(path));
}

void GameHUDView::listen(const std::string& name, std::function<void()> click) {
    vector::DisplayObject* target = part(name);
    if (!target) return;  // a button the art lacks takes no clicks
    // The listener sits on the art, which may outlive this view, so it holds a weak reference and
    // tests it before click touches the view.
    std::weak_ptr<bool> alive = alive_;
    target->addEventListener(vector::MouseEvent::CLICK, [alive, click](runtime::Event&) {
        if (alive.lock()) click();
    });
    // Remembered so that destroy() can take the listener off again.
    clickTargets_.push_back({target, name});
}

void GameHUDView::show() {
    // Alpha drops to zero before the view becomes visible, so the fade starts from nothing instead
    // of flashing the full HUD.
    setAlpha(0);
    setVisible(true);
    tweenAlpha(this, 0.2, 1).tieTo(alive_);
}

void GameHUDView::setHelpButtonVisible(bool v) {
    if (auto* b = part("help_btn")) b->setVisible(v);
}

void GameHUDView::setWildCardVisible(bool v) {
    if (auto* b = part("btn_wild_card")) b->setVisible(v);
}

void GameHUDView::setUndoButtonVisible(bool v) {
    if (auto* b = part("btn_undo")) b->setVisible(v);
    auto* price = text("undo_price.price");
    // The price is not kept in a field: the label's own text is read back, and an empty label
    // counts as 0. setUndoPrice() makes the matching test on the button, so the two methods can be
    // called in either order. A price of 0 keeps the tag hidden even when the button shows.
    if (auto* tag = part("undo_price")) tag->setVisible(v && price && std::atoi(price->text().c_str()) > 0);
}

void GameHUDView::setUndoPrice(uint32_t price) {
    if (auto* t = text("undo_price.price")) t->setText(std::to_string(price));
    auto* button = part("btn_undo");
    if (auto* tag = part("undo_price")) tag->setVisible(button && button->visible() && price > 0);
}

void GameHUDView::setAdditionalCardsPrice(uint32_t price) {
    auto* button = dynamic_cast<vector::SimpleButton*>(moreCardsButton_.get());
    // Zero is worded as free when a localizer is present; without one the label reads "0".
    const std::string label =
        price == 0 && env_.loc ? env_.loc("game_btn_add_cards_free") : std::to_string(price);
    if (button)
        ButtonUtils::forEachState(*button, [&](const std::shared_ptr<vector::DisplayObject>& state) {
            if (auto* t = dynamic_cast<vector::TextField*>(childOf(state.get(), "price"))) t->setText(label);
        });
    // The tooltip follows the price once it is registered.
    if (price == 0 && moreCardsButton_ &&
        std::find(tooltipTargets_.begin(), tooltipTargets_.end(), moreCardsButton_.get()) !=
            tooltipTargets_.end() &&
        env_.loc)
        TooltipOverlay::registerTooltip(moreCardsButton_.get(), env_.loc("tooltip_hud_5_more_cards_free"), 2,
                                        12, 10);
}

// Places the price in each button state, with or without the coin beside it. Positions are
// computed from fixed values rather than from the previous ones, so repeated calls do not drift.
void GameHUDView::layoutMoreCardsPrice(bool withCoin) {
    auto* button = dynamic_cast<vector::SimpleButton*>(moreCardsButton_.get());
    if (!button) return;
    ButtonUtils::forEachState(*button, [&](const std::shared_ptr<vector::DisplayObject>& state) {
        auto* price = dynamic_cast<vector::TextField*>(childOf(state.get(), "price"));
        auto* coin = childOf(state.get(), "coin");
        if (!price) return;
        price->setX(withCoin ? 52 : 42);
        if (!coin) return;
        coin->setVisible(withCoin);
        if (withCoin) {
            const float coinWidth = coin->getBounds(coin->parent()).width;
            // The coin goes just left of the digits, taking the text as centred in its field and
            // the coin's origin as its middle. With price x 52, field width 60, text width 20 and
            // coin width 16 this gives 52 + 20 - 8 - 2 = 62: the coin spans 54 to 70 and the
            // digits start at 72. The label must be set first, since textWidth depends on it.
            coin->setX(price->x() + (price->width() - price->textWidth()) / 2 - coinWidth / 2 - 2);
        }
    });
}

void GameHUDView::setSecondsLeft(int64_t seconds) {
    // Seconds that do not count are taken off and the result stops at zero: 10 left with 12 not
    // counted shows 0, not a negative time.
    const int64_t shown = std::max<int64_t>(seconds - int64_t(nonCountedSeconds_), 0);
    // The cap comes before the cast so that a huge value cannot wrap round to a small time.
    if (auto* label = text("top_pane.timer.time.label"))
        label->setText(TimeUtils::getShortStringFromSeconds(uint32_t(std::min<int64_t>(shown, UINT32_MAX))));
    auto star = clipAt(part("top_pane.timer.star"));
    if (!star) return;
    // The frame tells whether the star has played. Further updates at zero leave it alone once it
    // has moved off frame 1, and time added later rewinds it so it can play again.
    if (shown == 0 && star->currentFrame() == 1)
        cancels_.push_back(MovieClipUtils::playOnce(star));
    else if (shown > 0 && star->currentFrame() != 1)
        star->gotoAndStop(1);
}

// Swells the time, calls the handler at the peak, then springs back, so the number changes while
// it is largest. Without a time part the handler runs at once; if the view is destroyed during the
// swell it does not run, so nothing essential should depend on it.
void GameHUDView::showAddTime(std::function<void()> changeTimeHandler) {
    if (auto anim = clipAt(part("top_pane.timer.anim"))) {
        anim->gotoAndStop(1);
        anim->setVisible(true);
        cancels_.push_back(MovieClipUtils::playOnce(anim));
    }
    vector::DisplayObject* time = part("top_pane.timer.time");
    if (!time) {
        if (changeTimeHandler) changeTimeHandler();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    tweenScale(time, 0.15, 1.35)
        .onComplete([alive, time, changeTimeHandler] {
            if (!alive.lock()) return;
            if (changeTimeHandler) changeTimeHandler();
            tweenScale(time, 0.75, 1).ease(tween::Ease::elasticOut()).tieTo(alive);
        })
        .tieTo(alive_);
}

void GameHUDView::updateStreakMeter(double progress, uint32_t passedCheckpoints) {
    vector::DisplayObject* bar = part("top_pane.streak_meter.bar");
    if (!bar) return;
    // Full checkpoints move the bar by whole steps, capped at two, and progress from 0 to 1 fills
    // the current span. Three passed checkpoints with progress 1.3 therefore give BAR_ZERO + 2 *
    // CHECKPOINT_WIDTH + BAR_SPAN, the furthest position.
    const double x = BAR_ZERO + CHECKPOINT_WIDTH * std::min<uint32_t>(passedCheckpoints, 2) +
                     BAR_SPAN * std::min(std::max(progress, 0.0), 1.0);
    // An older slide would go on writing x against the new one. Since x is left where it stopped,
    // the new slide continues from there.
    ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(bar));
    tweenValue(
        bar, 0.5, [bar] { return double(bar->x()); }, [bar](double v) { bar->setX(float(v)); }, x)
        .tieTo(alive_);
    if (auto barClip = clipAt(bar)) barClip->gotoAndPlay(1);
}

void GameHUDView::showStreakMeterMultiplier() {
    if (auto x2 = clipAt(part("top_pane.streak_meter.x2"))) {
        x2->setVisible(true);
        x2->gotoAndStop(1);
        cancels_.push_back(MovieClipUtils::playOnce(x2));
    }
    // Each pair is the delay and the peak scale. cp_1 starts at 0.25, peaks at 0.40 after a 0.15
    // second swell and is back to size at 0.75; cp_3 peaks lower, at 1.2.
    const std::pair<const char*, std::pair<double, double>> pulses[] = {
        {"cp_1", {0.25, 1.4}}, {"cp_2", {0.45, 1.4}}, {"cp_3", {0.65, 1.2}}};
    std::weak_ptr<bool> alive = alive_;
    for (const auto& [name, timing] : pulses) {
        vector::DisplayObject* cp = part(std::string("top_pane.streak_meter.") + name);
        if (!cp) continue;
        const double scale = timing.second;
        tweenScale(cp, 0.15, scale)
            .delay(timing.first)
            .onComplete([alive, cp] {
                if (alive.lock()) tweenScale(cp, 0.35, 1).tieTo(alive);
            })
            .tieTo(alive_);
    }
}

void GameHUDView::showScoreValue(uint32_t value) {
    // Records the number on screen, not the target, so that setScore() can pick up an interrupted
    // count from it.
    shownScore_ = value;
    if (auto* t = text("score.value")) t->setText(VStringUtils::intToStringWithDelimiters(int32_t(value)));
}

void GameHUDView::setScore(uint32_t score) {
    vector::DisplayObject* scorePart = part("score");
    if (!scorePart) return;  // art without a score counter
    // The first score is written directly; there is no earlier number to count from.
    if (!scoreValue_) {
        scoreValue_ = score;
        showScoreValue(score);
        return;
    }
    // A new value counts on from the number reached.
    const double from = shownScore_;
    // The factor scales both duration and pulse with the size of the change, full from 100 points
    // on. From 200 to 250 it is 0.5: the count lasts 0.375 seconds and the counter jumps to scale
    // 1.175. From 200 to 500 it is 1, giving 0.75 seconds and 1.35.
    const double f = std::min(std::fabs(double(score) - from) / 100.0, 1.0);
    scoreValue_ = score;
    // The old count must end before scoreCount_ is reset, or it would keep writing its own values.
    // The count is keyed by the field and the pulse below by the display object, so stopping one
    // leaves the other alone.
    ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(&scoreCount_));
    scoreCount_ = from;
    std::weak_ptr<bool> alive = alive_;
    tweenValue(
        &scoreCount_, 0.75 * f, [this] { return scoreCount_; },
        [this, alive](double v) {
            if (!alive.lock()) return;
            scoreCount_ = v;
            showScoreValue(uint32_t(std::lround(v)));
        },
        double(score))
        .tieTo(alive_);
    ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(scorePart));
    // The scale is set at once and the tween only brings it back, so a score arriving in the
    // middle of a pulse starts from its own peak rather than adding to the last.
    scorePart->setScaleX(float(1 + 0.35 * f));
    scorePart->setScaleY(float(1 + 0.35 * f));
    tweenScale(scorePart, 1, 1).ease(tween::Ease::elasticOut()).tieTo(alive_);
}

void GameHUDView::setWildCardPrice(std::optional<Price> price) {
    auto* priceText = text("btn_wild_card.btn_wild.price.tf");
    auto* priceBox = part("btn_wild_card.btn_wild.price");
    auto* coin = part("btn_wild_card.btn_wild.coin");
    // Kept for setWildCardCount(), which shows the coin only beside a coin price. Set the price
    // first: this method may switch the coin on without looking at the count, and the count call
    // then hides it if cards are owned.
    wildPriceInCoins_ = price && price->currency == Currency::COINS;
    if (!price) {
        if (coin) coin->setVisible(false);
        if (priceText) priceText->setText("");
        return;
    }
    if (wildPriceInCoins_) {
        if (priceText) priceText->setText(std::to_string(price->amount));
        if (priceBox && coin) {
            const float coinWidth = coin->getBounds(coin->parent()).width;
            priceBox->setX(priceBox->x() - 0.35f * coinWidth);
            coin->setX(priceBox->x() + 0.5f * (priceText ? priceText->textWidth() : 0) + 0.6f * coinWidth);
            coin->setVisible(true);
        }
    } else {
        // No icon is used here, so the currency goes into the text, as in "3 LIVES".
        if (priceText)
            priceText->setText(std::to_string(price->amount) + " " +
                               (price->currency == Currency::LIVES ? "LIVES" : "COINS"));
        if (coin) coin->setVisible(false);
    }
}

// Switches the button between its two faces: with no cards owned it shows the price, with cards
// owned the counter. A count of 0 shows the price, plus the coin for a coin price; a count of 4
// shows "4" and hides both.
void GameHUDView::setWildCardCount(int64_t count) {
    if (auto* t = text("btn_wild_card.btn_wild.counter.tf"))
        t->setText(std::to_string(count >= UNLIMITED || count < 0 ? 0 : count));
    // An unlimited count leaves the price and the counter as they are.
    if (count >= UNLIMITED) return;
    auto* priceBox = part("btn_wild_card.btn_wild.price");
    auto* coin = part("btn_wild_card.btn_wild.coin");
    auto* counter = part("btn_wild_card.btn_wild.counter");
    if (priceBox) priceBox->setVisible(count == 0);
    if (coin) coin->setVisible(count == 0 && wildPriceInCoins_);
    if (counter) counter->setVisible(count != 0);
}

void GameHUDView::setWildCardActive(bool active) {
    auto* button = part("btn_wild_card");
    if (!button) return;
    button->setAlpha(active ? 1.f : 0.5f);
    // The children are switched off as well, because a click on one of them would otherwise still
    // bubble up to the button's listener.
    button->setMouseEnabled(active);
    if (auto* c = dynamic_cast<vector::DisplayObjectContainer*>(button)) c->setMouseChildren(active);
}

// Frame listeners go together with the playback, so a play begun earlier can no longer step the
// clip or react to its frames.
void GameHUDView::stopCham() {
    if (auto cham = clipAt(part("cham"))) {
        cham->stop();
        cham->removeEventListeners(vector::VectorEvent::ENTER_FRAME);
    }
}

// Shows or hides the end-game pair and runs the character in or out with it. The price layout
// returns to the one with a coin, which undoes a free-cards layout.
void GameHUDView::setEndGameButtonsVisible(bool v) {
    layoutMoreCardsPrice(true);
    for (const char* name : {"btn_end_game", "btn_5_cards"})
        if (auto* b = part(name)) b->setVisible(v);
    // Stopping first keeps an earlier run from competing with the new one. The clip stays on its
    // current frame, so a change of mind half way plays on or back from there, and a clip already
    // at the wanted end is not started.
    stopCham();
    auto cham = clipAt(part("cham"));
    if (!cham) return;
    if (v && cham->currentFrame() < cham->totalFrames())
        cancels_.push_back(MovieClipUtils::playOnce(cham, {}, false));
    else if (!v && cham->currentFrame() > 1)
        MovieClipUtils::playBack(cham);
}

void GameHUDView::dropFreeCardsCharacter() {
    if (!freeCardsCharacter_) return;
    // The overlay callback is optional, so the clip is also detached from whatever parent it has.
    if (env_.removeFromOverlay) env_.removeFromOverlay(freeCardsCharacter_);
    freeCardsCharacter_->removeFromParent();
    freeCardsCharacter_.reset();
}

void GameHUDView::setCardsFreeVisible(bool v) {
    // Needed because the code below uses clip_ directly, and destroy() has released it by then.
    if (destroyed_) return;
    if (freeCardsCharacter_) {
        freeCardsCharacter_->stop();
        freeCardsCharacter_->removeEventListeners(vector::VectorEvent::ENTER_FRAME);
    }
    // The coin has no place next to a free offer, so its layout is the opposite of v.
    layoutMoreCardsPrice(!v);
    if (v) {
        if (auto* endGame = part("btn_end_game")) endGame->setVisible(false);
        // The offer comes up once per view.
        if (freeCardsShown_ || freeCardsCharacter_) return;
        // Raises the offer: the character and the button go to the overlay, and the shade is added
        // last to this view so that it lies over the clip. Hints are hidden here and come back
        // when the shade has faded out.
        stopCham();
        freeCardsShown_ = true;
        GameOverlayEvent hints(GameOverlayEvent::CHANGE_HINTS_VISIBILITY, false);
        dispatchEvent(hints);
        freeCardsCharacter_ = env_.factory ? env_.factory->createMovieClip("ChamMoreCards") : nullptr;
        if (freeCardsCharacter_) {
            freeCardsCharacter_->setX(220);
            freeCardsCharacter_->setY(float(env_.gameHeight - 114));
            if (auto* desc = dynamic_cast<vector::TextField*>(childOf(
                    childOf(freeCardsCharacter_.get(), "dialog_text"), "tf__game_more_cards_free_desc")))
                TextFieldUtils::verticalAlignCenter(*desc);
            cancels_.push_back(MovieClipUtils::playOnce(freeCardsCharacter_, {}, false));
            if (env_.addToOverlay) env_.addToOverlay(freeCardsCharacter_);
        }
        if (moreCardsButton_ && env_.addToOverlay) {
            // Lifted above the shade where it stood on the screen.
            moreCardsButton_->setX(moreCardsButton_->x() + clip_->x());
            moreCardsButton_->setY(moreCardsButton_->y() + clip_->y());
            env_.addToOverlay(moreCardsButton_);
        }
        if (!shade_->parent()) addChild(shade_);
        shade_->setAlpha(0);
        tweenAlpha(shade_.get(), 0.5, 1).tieTo(alive_);
        return;
    }
    if (freeCardsCharacter_ && freeCardsCharacter_->currentFrame() > 1) {
        std::weak_ptr<bool> alive = alive_;
        MovieClipUtils::playBack(freeCardsCharacter_, 1, [this, alive] {
            // The character stays attached until it has played back to frame 1, and the guard
            // skips the drop when the view has been destroyed meanwhile.
            if (alive.lock()) dropFreeCardsCharacter();
        });
    }
    // The shade's parent tells whether an offer is up. Without one there is nothing to fade, and
    // no event is sent for hints that were not hidden.
    if (!shade_->parent()) return;
    std::weak_ptr<bool> alive = alive_;
    tweenAlpha(shade_.get(), 0.5, 0)
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            shade_->removeFromParent();
            // The parent shows whether the button was really lifted. With no overlay callback it
            // never left the clip, and subtracting the offset would push it out of place.
            if (moreCardsButton_ && moreCardsButton_->parent() != clip_.get()) {
                if (env_.removeFromOverlay) env_.removeFromOverlay(moreCardsButton_);
                moreCardsButton_->setX(moreCardsButton_->x() - clip_->x());
                moreCardsButton_->setY(moreCardsButton_->y() - clip_->y());
                clip_->addChild(moreCardsButton_);
            }
            GameOverlayEvent hints(GameOverlayEvent::CHANGE_HINTS_VISIBILITY, true);
            dispatchEvent(hints);
        })
        .tieTo(alive_);
}

void GameHUDView::setBoosterCount(vector::MovieClip& button, uint32_t count) {
    auto check = clipAt(childOf(&button, "check"));
    if (!check) return;
    // Frame 2 carries the count and is chosen before the text field is looked up, since a clip's
    // children can differ from frame to frame. removeBooster() uses frame 1 for a spent booster.
    check->gotoAndStop(2);
    if (auto* t = dynamic_cast<vector::TextField*>(childOf(check.get(), "tf")))
        t->setText(std::to_string(count));
    check->setVisible(count > 0);
}

void GameHUDView::showBoosters(const StartLevelBoosters& boosters) {
    boosterIds_.clear();
    for (std::size_t i = 0; i < 3; ++i) {
        auto button = clipAt(part("btn_booster_" + std::to_string(i + 1)));
        if (!button) continue;
        ButtonUtils::createButtonFromMovieClip(button);
        // Makes the button itself the target of clicks on its artwork.
        button->setMouseChildren(false);
        if (i >= boosters.boosters.size() || !boosters.boosters[i]) {
            button->setVisible(false);
            continue;
        }
        const std::string id = boosters.boosters[i]->id();
        auto* container = dynamic_cast<vector::DisplayObjectContainer*>(
            childOf(childOf(button.get(), "content"), "container"));
        if (container && env_.factory)
            container->addChild(env_.factory->createDisplayObject(id + "BoosterIcon"));
        boosterIds_.push_back(id);
        // The badge counts how often the id occurs among the purchases: ids a, b, a give 2 for a
        // and 1 for b. With none bought the badge is hidden.
        setBoosterCount(*button,
                        uint32_t(std::count(boosters.purchasedIds.begin(), boosters.purchasedIds.end(), id)));
        button->setVisible(true);
    }
    // The HUD's general tooltips are registered here, not in the constructor, so they appear once
    // the boosters have been set up.
    registerTooltips();
    if (boosters.boosters.size() > 2 && env_.loc)
        for (std::size_t i = 0; i < 3 && i < boosters.boosters.size(); ++i) {
            auto* button = part("btn_booster_" + std::to_string(i + 1));
            const BoosterPtr& booster = boosters.boosters[i];
            if (!button || !booster) continue;
            TooltipOverlay::registerTooltip(button,
                                            env_.loc(booster->presentationName()) + "\n" +
                                                env_.loc(booster->presentationShortDescription()),
                                            0, 0, -12);
            tooltipTargets_.push_back(button);
        }
}

// Updates the button of the first matching id; an unknown id changes nothing. A single-use booster
// gets the frame 1 mark and stops taking the mouse. For the others, amount is the count to
// display, not the number to subtract, and 0 hides the badge.
void GameHUDView::removeBooster(const Booster& booster, uint32_t amount) {
    for (std::size_t i = 0; i < boosterIds_.size() && i < 3; ++i) {
        if (boosterIds_[i] != booster.id()) continue;
        auto button = clipAt(part("btn_booster_" + std::to_string(i + 1)));
        if (!button) return;
        if (booster.isSingleUse()) {
            if (auto check = clipAt(childOf(button.get(), "check"))) {
                check->gotoAndStop(1);
                check->setVisible(true);
            }
            button->setMouseEnabled(false);
        } else {
            setBoosterCount(*button, amount);
        }
        return;
    }
}

// Changes visibility alone; the stored ids and click handlers remain.
void GameHUDView::hideBoosters() {
    for (int i = 1; i <= 3; ++i)
        if (auto* b = part("btn_booster_" + std::to_string(i))) b->setVisible(false);
}

// Does nothing without a localizer. Each target that exists is also recorded, which lets
// unregisterTooltips() release it and lets setAdditionalCardsPrice() see that the button has a
// tooltip to replace.
void GameHUDView::registerTooltips() {
    if (!env_.loc) return;
    auto add = [this](vector::DisplayObject* target, const std::string& label, int direction, double x,
                      double y) {
        if (!target) return;
        TooltipOverlay::registerTooltip(target, label, direction, x, y);
        tooltipTargets_.push_back(target);
    };
    add(part("top_pane.timer"), env_.loc("tooltip_hud_time"), 0, 25, -18);
    add(part("top_pane.streak_meter"), env_.loc("tooltip_hud_streak"), 0, 68, -20);
    add(moreCardsButton_.get(), env_.loc("tooltip_hud_5_more_cards"), 2, 12, 10);
    add(part("btn_undo"), env_.loc("help_dialog_undo_title"), 2, 0, 0);
    add(part("btn_wild_card"), env_.loc("tooltip_hud_buy_wild_card"), 2, 0, 0);
}

void GameHUDView::unregisterTooltips() {
    for (const void* target : tooltipTargets_) TooltipOverlay::unregisterTooltip(target);
    tooltipTargets_.clear();
}

void GameHUDView::destroy() {
    if (destroyed_) return;
    // Set before anything else, so a repeated call, or one made from a callback below, returns at
    // once.
    destroyed_ = true;
    // Dropping the token makes every weak guard in this class fail, so a late tween or click
    // callback leaves the view alone.
    alive_.reset();
    for (auto& cancel : cancels_)
        if (cancel) cancel();
    cancels_.clear();
    unregisterTooltips();
    for (auto& [target, name] : clickTargets_)
        if (target) target->removeEventListeners(vector::MouseEvent::CLICK);
    clickTargets_.clear();
    if (freeCardsCharacter_) {
        freeCardsCharacter_->removeEventListeners();
        dropFreeCardsCharacter();
        if (moreCardsButton_ && env_.removeFromOverlay && moreCardsButton_->parent() != clip_.get())
            env_.removeFromOverlay(moreCardsButton_);
    }
    boosterIds_.clear();
    // Released after the cleanup, because the bare click and tooltip targets lead into its tree
    // and the parent test above compares against it.
    clip_.reset();
}

}  // namespace game
