#include "game_view/overlay/GameOverlayView.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "common/logger/Log.h"
#include "common/stage3d/GAFMCUtils.h"
#include "common/stage3d/SMovieClip.h"
#include "display/Mesh.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "game_view/overlay/win/WinAnimation.h"
#include "game_view/overlay/win/WinGirlAnimation.h"

namespace game {

GameOverlayView::GameOverlayView(std::shared_ptr<const OverlayServices> services)
    : services_(services ? std::move(services) : std::make_shared<const OverlayServices>()) {
    hintsLayer_ = std::make_shared<display::Sprite>();
    specialCardLayer_ = std::make_shared<display::Sprite>();
    addChild(hintsLayer_);
    addChild(specialCardLayer_);
    setTouchable(false);
}

GameOverlayView::~GameOverlayView() { destroy(); }

void GameOverlayView::holdTouches() {
    ++touchHolders_;
    setTouchable(true);
}

void GameOverlayView::releaseTouches() {
    if (touchHolders_ > 0) --touchHolders_;
    setTouchable(touchHolders_ > 0);
}

void GameOverlayView::showTitleText(const std::string& text, bool isLongText, std::function<void()> callback) {
    if (destroyed_ || titleAnimationUtils_) return;
    auto clip = std::make_shared<SMovieClip>(isLongText ? LONG_TITLE_CLIP : TITLE_CLIP);
    clip->setX(float(int(ViewEnv::gameWidth() / 2)));
    clip->setY(float(int(ViewEnv::gameHeight() / 2) - 25));
    if (auto* label = dynamic_cast<anim::ClipTextField*>(clip->partByPath("title.label"))) label->setText(text + "\n");
    addChild(clip);
    std::weak_ptr<bool> alive = alive_;
    titleAnimationUtils_ = GAFMCUtils::create(clip);
    titleAnimationUtils_->setPlayChildren(true);
    titleAnimationUtils_->playOnce().then([this, alive, clip, callback] {
        if (!alive.lock()) return;
        // The clip goes first, so a title asked for from the callback is taken.
        clip->removeFromParent(true);
        titleAnimationUtils_.reset();
        if (callback) callback();
    });
}

void GameOverlayView::showSpecialCardLearning(const std::string& cardType, bool, std::function<void()> end) {
    if (destroyed_) return;
    // Stand-in until the lesson overlays exist: the lesson ends on the next frame.
    Log::i("GameOverlayView: the special card lesson " + cardType + " is not drawn yet");
    std::weak_ptr<bool> alive = alive_;
    ViewEnv::tweens().delayedCall(0, [alive, end] {
        if (alive.lock() && end) end();
    });
}

void GameOverlayView::showShadow() {
    if (!shadow_) {
        shadow_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()), 0x000000);
        shadow_->setAlpha(SHADE_ALPHA);
        addChildAt(shadow_, 0);
    }
}

void GameOverlayView::hideShadow() {
    if (!shadow_) return;
    shadow_->removeFromParent(true);
    shadow_.reset();
}

void GameOverlayView::showEndGameGirlAnimation(std::function<void()> callback) {
    if (destroyed_) return;
    showShadow();
    holdTouches();
    std::weak_ptr<bool> alive = alive_;
    auto end = [this, alive, callback] {
        if (!alive.lock()) return;
        releaseTouches();
        if (callback) callback();
    };
    try {
        winGirl_ = std::make_shared<WinGirlAnimation>(end, services_);
    } catch (const std::exception& e) {
        // Art that cannot be drawn ends the piece at once, so the round still ends.
        Log::e("GameOverlayView", std::string("the victory character cannot be shown: ") + e.what());
        ViewEnv::tweens().delayedCall(0, end);
        return;
    }
    destroyer_->addChild(winGirl_);
    winGirl_->setDestroyer(destroyer_.get());
    addChild(winGirl_);
}

void GameOverlayView::showEndGameCoinsAnimation(std::shared_ptr<IEndGameCoinsAnimationData> data, bool adsAvailable,
                                                std::function<void()> callback) {
    if (destroyed_) return;
    holdTouches();
    std::shared_ptr<WinAnimation> sequence;
    try {
        sequence = std::make_shared<WinAnimation>(std::move(data), adsAvailable, services_);
    } catch (const std::exception& e) {
        Log::e("GameOverlayView", std::string("the victory sequence cannot be shown: ") + e.what());
        std::weak_ptr<bool> alive = alive_;
        ViewEnv::tweens().delayedCall(0, [this, alive, callback] {
            if (!alive.lock()) return;
            hideShadow();
            releaseTouches();
            if (callback) callback();
        });
        return;
    }
    winAnimation_ = sequence;
    destroyer_->addChild(sequence);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<WinAnimation> weak = sequence;
    sequence->setAdsClick([weak](WinAnimation::AdsAnswer answer) {
        auto s = weak.lock();
        if (!s) return;
        StarlingGameOverlayEvent click(GameOverlayEvent::WON_ADS_CLICK, WonAdsClickPayload{std::move(answer)});
        s->dispatchEvent(click);
    });
    sequence->setCallback([this, alive, weak, callback] {
        if (!alive.lock()) return;
        hideShadow();
        releaseTouches();
        winAnimation_.reset();
        // The sequence goes on the next frame, out of its own call.
        if (auto s = weak.lock()) {
            s->setVisible(false);
            ViewEnv::tweens().delayedCall(0, [this, alive, weak] {
                if (!alive.lock()) return;
                if (auto s = weak.lock()) destroyer_->destroyChild(s);
            });
        }
        if (callback) callback();
    });
    addChild(sequence);
    sequence->start();
}

void GameOverlayView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    destroyer_->destroy();
    winGirl_.reset();
    winAnimation_.reset();
    if (titleAnimationUtils_) {
        auto clip = titleAnimationUtils_->clip();
        titleAnimationUtils_->destroy();
        titleAnimationUtils_.reset();
        if (clip) clip->removeFromParent(true);
    }
    hideShadow();
    hintsLayer_.reset();
    specialCardLayer_.reset();
    touchHolders_ = 0;
    setTouchable(false);
}

}  // namespace game
