#include "game_view/overlay/learning/LearningHeaderOverlay.h"

#include "anim/ClipParts.h"
#include "core/logger/Log.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"
#include "game_view/ViewEnv.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

namespace {

anim::ClipTextField* labelOf(const anim::MovieClip* banner) {
    anim::MovieClip* holder = banner ? banner->clip("label") : nullptr;
    return holder ? holder->textField("label") : nullptr;
}

}  // namespace

LearningHeaderOverlay::LearningHeaderOverlay(std::string timeline) : timeline_(std::move(timeline)) {
    setTouchable(false);
}

LearningHeaderOverlay::~LearningHeaderOverlay() { alive_.reset(); }

std::string LearningHeaderOverlay::text() const {
    auto* label = labelOf(banner_.get());
    return label ? label->text() : std::string();
}

void LearningHeaderOverlay::show(const std::string& text, std::function<void()> clickCallback) {
    if (destroyed_) return;
    hide();
    clickCallback_ = std::move(clickCallback);
    auto banner = SMovieClip::create(timeline_);
    if (!banner) {
        Log::w("LearningHeaderOverlay", "no banner clip " + timeline_ + ": the tutorial text is not shown");
        clickCallback_ = nullptr;
        return;
    }
    banner_ = banner;
    banner_->setName("banner");
    if (auto* label = labelOf(banner_.get())) {
        label->setText(text);
        label->setVerticalAlign("middle");
    }
    banner_->setX(float(int(ViewEnv::gameWidth() / 2)));
    banner_->gotoAndStop(1);
    std::weak_ptr<bool> alive = alive_;
    if (clickCallback_) {
        // The whole game area is the banner's: a tap anywhere reaches it, from
        // its first frame on, so a quick tap during its entry is not lost.
        tapArea_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight() + y()), 0xFFFFFF);
        tapArea_->setAlpha(0);
        tapArea_->setX(-banner_->x());
        tapArea_->setY(-y());
        banner_->addChildAt(tapArea_, 0);
        banner_->addEventListener(display::TouchEvent::TOUCH, [this, alive](runtime::Event& event) {
            if (!alive.lock() || !clickCallback_) return;
            auto& touch = static_cast<display::TouchEvent&>(event);
            if (touch.getTouch(banner_.get(), display::TouchPhase::Began)) {
                auto callback = clickCallback_;
                callback();
            }
        });
        setTouchable(true);
    }
    addChild(banner_);
    player_ = GAFMCUtils::create(banner_);
    player_->setAutoDestroy(false).playUntilFrame(std::string("idle")).then([this, alive, banner] {
        if (!alive.lock() || banner_ != banner) return;
        banner->stop();
    });
}

void LearningHeaderOverlay::hide(std::function<void()> onLearningTextHidden) {
    if (!banner_ || destroyed_) {
        if (onLearningTextHidden) onLearningTextHidden();
        return;
    }
    // The banner is no longer the current one: it takes no more touches and
    // plays out on a runner of its own.
    auto banner = std::move(banner_);
    banner_.reset();
    if (tapArea_) tapArea_->removeFromParent(true);
    tapArea_.reset();
    banner->removeEventListeners(display::TouchEvent::TOUCH);
    clickCallback_ = nullptr;
    setTouchable(false);
    if (player_) player_->destroy();
    player_.reset();
    std::weak_ptr<bool> alive = alive_;
    banner->gotoAndStop("end");
    auto leaving = GAFMCUtils::create(banner);
    leaving->playUntilFrame(banner->totalFrames()).then([alive, banner, done = std::move(onLearningTextHidden)] {
        stopGAFMovieClipRecursively(banner.get());
        banner->removeFromParent(true);
        if (alive.lock() && done) done();
    });
}

void LearningHeaderOverlay::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    clickCallback_ = nullptr;
    if (player_) player_->destroy();
    player_.reset();
    if (banner_) {
        stopGAFMovieClipRecursively(banner_.get());
        banner_->removeFromParent(true);
    }
    banner_.reset();
    tapArea_.reset();
}

void LearningHeaderOverlay::dispose() {
    destroy();
    display::Sprite::dispose();
}

}  // namespace game
