/*
 * Drives the victory coin's clip through its labelled frames while a separate tween rolls the
 * number on it. Named counts feed a shared counter, whose update handler starts a roll to the new
 * total; each tween step goes through setTweeningValue, which stores the whole number and rewrites
 * the text. The player, the buttons and the tweens live until destroy, after which the methods
 * that play or roll return at once.
 */
#include "game_view/overlay/win/TotalCoinsView.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "core/utils/VStringUtils.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/OverlayServices.h"

namespace game {

namespace {

// Only the first {0} is replaced: "x{0}" with "2" gives "x2". A text without it comes back
// unchanged.
std::string replacePlaceholder(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string multiplierText(double multiplier) {
    const double whole = std::floor(multiplier);
    // Whole multipliers leave here, since stripping zeros from "2.000000" below would keep the
    // dot. 1.5 goes on as "1.500000" and ends as "1.5".
    if (whole == multiplier) return std::to_string(int64_t(whole));
    std::string text = std::to_string(multiplier);
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

TotalCoinsView::TotalCoinsView(std::shared_ptr<anim::MovieClip> view, const OverlayServices& services, uint32_t value)
    : view_(std::move(view)) {
    if (auto* coin = view_->part("coin")) {
        if (auto* part = dynamic_cast<anim::ClipPart*>(coin)) part->setLocalFiltersEnabled(true);
    }
    if (auto* label = view_->clip("label")) label->setLocalFiltersEnabled(true);
    anim_ = GAFMCUtils::create(view_);
    anim_->setSkipFrames(false).setAutoDestroy(false);
    if (auto* s = skip()) {
        s->gotoAndStop(1);
        // GameButton takes a shared pointer, so the child is looked up by name. A missing child or
        // one of another type gives null, and its button is then not made.
        auto share = [s](const char* name) {
            return std::dynamic_pointer_cast<anim::MovieClip>(s->getChildByName(name));
        };
        if (auto clip = share("btn_continue")) {
            continueBtn_ = std::make_shared<GameButton>(clip);
            continueBtn_->setLabel("label", services.text("dialog_btn_continue"));
        }
        if (auto clip = share("btn_ads")) {
            adsBtn_ = std::make_shared<GameButton>(clip);
            adsBtn_->setLabel("label", replacePlaceholder(services.text("win_animation_show_ads_btn"),
                                                          multiplierText(services.winAdsMultiplier)));
        }
        if (auto* skipLabel = dynamic_cast<anim::ClipTextField*>(s->partByPath("btn_skip.content.label")))
            skipLabel->setText(services.text("win_animation_skip_btn"));
        if (auto* message = s->textField("reward_message"))
            message->setText(services.text("win_animation_ads_reward_message"));
    }
    if (auto* rays = view_->clip("rays")) rays->stop();
    // The roll aims at the counter's total at that moment and starts from the number on show, so
    // counts arriving quickly run into one another.
    actualCoins_.updateHandler = [this] { tweenValueTo(double(actualCoins_.instantCount()), COUNT_TWEEN_TIME); };
    // A start at zero shows no number. The flag must be set before the first setTweeningValue, as
    // showValue reads it to decide when the text may appear.
    if (value == 0) {
        tfCoinsHidden_ = true;
        if (auto* tf = view_->partByPath("label.tf_coins")) {
            tf->setAlpha(0);
            tf->setVisible(false);
        }
    }
    setTweeningValue(value);
}

TotalCoinsView::~TotalCoinsView() { destroy(); }

anim::MovieClip* TotalCoinsView::skip() const { return view_ ? view_->clip("skip") : nullptr; }

void TotalCoinsView::adsProbability(bool offered) {
    // The skip clip changes frame only if it exists, but the choice is stored either way.
    adsProbability_ = offered;
    if (auto* s = skip()) s->gotoAndStop(offered ? 2 : 1);
}

void TotalCoinsView::setContinueHandler(std::function<void()> handler) {
    // The button lies over the sequence's tap zone, so it answers the tap itself:
    // a tap on it would otherwise reach neither.
    if (!continueBtn_) return;
    // An empty handler removes the tap action.
    if (handler)
        continueBtn_->setSelectHandler(std::move(handler));
    else
        continueBtn_->clearSelectHandler();
}

void TotalCoinsView::setAdsHandler(std::function<void()> handler) {
    if (!adsBtn_) return;
    if (handler)
        adsBtn_->setSelectHandler(std::move(handler));
    else
        adsBtn_->clearSelectHandler();
}

void TotalCoinsView::playTo(const std::string& label, std::function<void()> done) {
    // After destroy the request is dropped, and `done` with it, so a caller must not rely on it
    // being called.
    if (destroyed_ || !anim_) return;
    anim_->playUntilFrame(label);
    if (done) anim_->then(std::move(done));
}

void TotalCoinsView::show() { playTo("pulse"); }

void TotalCoinsView::idle() {
    if (destroyed_) return;
    // Leaves the pulse state, so a later startUpdateAnimation can start the loop again.
    updating_ = false;
    // Jumps to the start of the transition and plays it through, ending on the idle frame while
    // the rays loop on their own.
    view_->gotoAndStop("to_idle");
    playTo("idle");
    if (auto* rays = view_->clip("rays")) {
        rays->loopAll(true);
        rays->play();
    }
}

void TotalCoinsView::onAdsShown() {
    // The reward message and Continue: Continue still ends the sequence, the
    // faded-out ads button takes no tap.
    if (auto* s = skip()) s->gotoAndStop(3);
    if (adsBtn_ && adsBtn_->target()) adsBtn_->target()->setTouchable(false);
}

void TotalCoinsView::hide() {
    if (destroyed_) return;
    // Taps are refused from the start of the exit, not from its end.
    view_->setTouchable(false);
    if (auto* rays = view_->clip("rays")) rays->stop();
    updating_ = false;
    view_->gotoAndStop("out");
    anim_->playUntilFrame(view_->totalFrames());
    if (auto* tf = view_->partByPath("label.tf_coins")) {
        // Replaces the handle of a fade-in that may still be running. The lambdas hold a bare
        // pointer into the clip, which view_ keeps alive, and the token ends the tween with this
        // object.
        textFade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(tf), 0.6);
        textFade_.prop("alpha", [tf] { return double(tf->alpha()); }, [tf](double a) { tf->setAlpha(float(a)); }, 0)
            .tieTo(alive_);
    }
}

void TotalCoinsView::setTweeningValue(double value) {
    if (destroyed_) return;
    // Zero and below become 0, because converting a negative double to an unsigned type is
    // undefined. Fractions are cut, so 12.9 is stored as 12.
    tweeningValue_ = value <= 0 ? 0u : uint32_t(value);
    showValue();
}

void TotalCoinsView::showValue() {
    auto* tf = dynamic_cast<anim::ClipTextField*>(view_->partByPath("label.tf_coins"));
    if (!tf) return;
    tf->setText(VStringUtils::intToStringWithDelimiters(int32_t(tweeningValue_)));
    // The first positive number reveals a counter hidden by a zero start. Clearing the flag makes
    // this happen once, so later tween steps do not restart the fade.
    if (tfCoinsHidden_ && tweeningValue_ > 0) {
        tfCoinsHidden_ = false;
        tf->setVisible(true);
        textFade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(tf), 0.3);
        textFade_.prop("alpha", [tf] { return double(tf->alpha()); }, [tf](double a) { tf->setAlpha(float(a)); }, 1)
            .tieTo(alive_);
    }
}

void TotalCoinsView::tweenValueTo(double value, double time) {
    if (destroyed_) return;
    valueTween_.kill();
    // The tween runs on a separate double, because tweeningValue_ loses its fraction at each step.
    // A roll from 0 to 100 interrupted at 40 by a new target of 150 goes on from 40 to 150.
    tweenSource_ = tweeningValue_;
    valueTween_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(this), time);
    valueTween_.prop("value", tweenSource_, value).onUpdate([this] { setTweeningValue(tweenSource_); }).tieTo(alive_);
}

// The name is the key that updateCoins later passes to count these values, so both calls must use
// the same one.
void TotalCoinsView::addCoins(const std::string& name, const std::vector<int64_t>& values) {
    actualCoins_.addCount(std::make_shared<ArrayCount>(values), name);
}

void TotalCoinsView::updateCoins(const std::string& name) { actualCoins_.updateCount(name); }

void TotalCoinsView::startUpdateAnimation() {
    // A call while the pulse already loops is ignored; otherwise each landing coin would throw the
    // clip back to its first pulse frame.
    if (updating_ || destroyed_) return;
    updating_ = true;
    view_->gotoAndStop("pulse");
    // The loop's bound is the frame before the transition to idle: with "to_idle" on frame 40 it
    // is 39, so the transition stays out of the pulse.
    anim_->loop(view_->getFrameByLabel("to_idle") - 1);
}

void TotalCoinsView::stopUpdateAnimation() {
    if (destroyed_) return;
    // Rests on the first pulse frame, whatever point the loop had reached.
    view_->gotoAndStop("pulse");
    anim_->stop();
    updating_ = false;
}

display::Point TotalCoinsView::getCoinsStartingPoint() const {
    auto* coin = view_ ? view_->part("coin") : nullptr;
    // Without a coin part the clip's own origin on the stage is used, and without a clip the zero
    // point.
    if (!coin) return view_ ? view_->localToGlobal(display::Point()) : display::Point();
    const display::Rectangle b = coin->getBounds(nullptr);
    return display::Point(b.x + b.width / 2, b.y + b.height / 2);
}

void TotalCoinsView::stopCoinsUpdate() {
    // Removed before the tween is killed, so a later count cannot start a new roll.
    actualCoins_.updateHandler = nullptr;
    valueTween_.kill();
}

std::string TotalCoinsView::counterText() const {
    auto* tf = view_ ? dynamic_cast<anim::ClipTextField*>(view_->partByPath("label.tf_coins")) : nullptr;
    return tf ? tf->text() : std::string();
}

bool TotalCoinsView::counterTextVisible() const {
    auto* tf = view_ ? view_->partByPath("label.tf_coins") : nullptr;
    // True as soon as a fade-in has begun and until a fade-out reaches zero, not only at full
    // opacity.
    return tf && tf->visible() && tf->alpha() > 0;
}

void TotalCoinsView::destroy() {
    // The destructor calls this too, so an earlier explicit destroy makes that second call do
    // nothing.
    if (destroyed_) return;
    destroyed_ = true;
    // Ends the tie of both tweens before the objects they work with are taken down. The clip
    // itself is kept, so the counter text and coin position can still be read.
    alive_.reset();
    valueTween_.kill();
    textFade_.kill();
    if (anim_) anim_->destroy();
    anim_.reset();
    if (continueBtn_) continueBtn_->destroy();
    if (adsBtn_) adsBtn_->destroy();
    continueBtn_.reset();
    adsBtn_.reset();
    actualCoins_.destroy();
}

}  // namespace game
