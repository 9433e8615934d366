#include "game_view/overlay/learning/LearningHeaderOverlay.h"

#include <algorithm>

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
    // Placed where it is drawn: measured in this overlay's coordinates.
    addChild(banner_);
    placeClear();
    placeBelowUncovered();
    placeBeside();
    placeBelowUncovered();
    banner_->gotoAndStop(1);
    std::weak_ptr<bool> alive = alive_;
    if (clickCallback_) {
        // The whole game area is the banner's: a tap anywhere reaches it, from
        // its first frame on, so a quick tap during its entry is not lost.
        // In the banner's coordinates, wherever its placing moved or scaled it.
        const float sx = banner_->scaleX() > 0 ? banner_->scaleX() : 1,
                    sy = banner_->scaleY() > 0 ? banner_->scaleY() : 1;
        tapArea_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()) / sx,
                                                   float(ViewEnv::gameHeight() + y()) / sy, 0xFFFFFF);
        tapArea_->setAlpha(0);
        tapArea_->setX(-banner_->x() / sx);
        tapArea_->setY((-y() - banner_->y()) / sy);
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
    player_ = GAFMCUtils::create(banner_);
    player_->setAutoDestroy(false).playUntilFrame(std::string("idle")).then([this, alive, banner] {
        if (!alive.lock() || banner_ != banner) return;
        banner->stop();
    });
}

void LearningHeaderOverlay::placeClear() {
    if (!keepClear || !banner_) return;
    const display::Rectangle clear = keepClear();
    if (clear.width <= 0 || clear.height <= 0) return;
    // The banner's plate as it rests, at "idle", in this overlay's coordinates.
    banner_->gotoAndStop(std::string("idle"));
    display::DisplayObject* plate = banner_->part("plate");
    const display::Rectangle rest = (plate ? plate : static_cast<display::DisplayObject*>(banner_.get()))->getBounds(this);
    banner_->gotoAndStop(1);
    if (rest.height <= 0 || rest.bottom() + CLEAR_GAP <= clear.y || rest.y >= clear.bottom() + CLEAR_GAP) return;
    const float top = std::max(0.f, -y());  // the game area's top edge, here
    const float above = clear.y - CLEAR_GAP - top;
    const float below = float(ViewEnv::gameHeight()) - y() - clear.bottom() - CLEAR_GAP;
    const bool useAbove = above >= rest.height || above >= below;
    const float band = std::max(0.f, useAbove ? above : below);
    const float scale = std::clamp(band / rest.height, LEAST_SCALE, 1.f);
    // The banner's origin is its horizontal middle; its top lies `rest.y - y` below it.
    const float offset = rest.y - banner_->y();
    banner_->setScale(scale);
    const float height = rest.height * scale;
    const float bandTop = useAbove ? top + std::max(0.f, above - height) / 2 : clear.bottom() + CLEAR_GAP;
    banner_->setY(bandTop - offset * scale);
    // The clip scales about its own pivot: measured again at rest and moved onto the band's top.
    banner_->gotoAndStop(std::string("idle"));
    const display::Rectangle placed = (plate ? plate : static_cast<display::DisplayObject*>(banner_.get()))->getBounds(this);
    banner_->gotoAndStop(1);
    banner_->setY(banner_->y() + (bandTop - placed.y));
}

display::Rectangle LearningHeaderOverlay::restingPlate() {
    banner_->gotoAndStop(std::string("idle"));
    display::DisplayObject* plate = banner_->part("plate");
    const display::Rectangle rest = (plate ? plate : static_cast<display::DisplayObject*>(banner_.get()))->getBounds(this);
    banner_->gotoAndStop(1);
    return rest;
}

void LearningHeaderOverlay::placeBeside() {
    if (!keepBeside || !banner_) return;
    const display::Rectangle mascot = keepBeside();
    if (mascot.width <= 0 || mascot.height <= 0) return;
    const display::Rectangle rest = restingPlate();
    const float left = mascot.right() + CLEAR_GAP;
    if (rest.width <= 0 || rest.x >= left || rest.bottom() <= mascot.y || rest.y >= mascot.bottom()) return;
    // Narrowed to the width right of the mascot when it does not hold the plate,
    // about the banner's middle, then moved so the plate starts right of it.
    const float room = float(ViewEnv::gameWidth()) - CLEAR_GAP - left;
    const float scale = std::clamp(room / rest.width, LEAST_SCALE, 1.f);
    if (scale < 1.f) {
        const float middle = rest.y + rest.height / 2;
        banner_->setScale(banner_->scaleX() * scale);
        const display::Rectangle narrowed = restingPlate();
        banner_->setY(banner_->y() + (middle - (narrowed.y + narrowed.height / 2)));
    }
    const display::Rectangle placed = restingPlate();
    banner_->setX(banner_->x() + (left - placed.x));
}

void LearningHeaderOverlay::placeBelowUncovered() {
    if (!keepUncovered || !banner_) return;
    const std::vector<display::Rectangle> parts = keepUncovered();
    // Below the lowest part it covers, again while the move leaves it over another.
    for (std::size_t pass = 0; pass <= parts.size(); ++pass) {
        const display::Rectangle rest = restingPlate();
        if (rest.height <= 0) return;
        float lowest = 0;
        bool covers = false;
        for (const display::Rectangle& part : parts)
            if (!part.isEmpty() && !rest.intersection(part).isEmpty()) {
                lowest = covers ? std::max(lowest, part.bottom()) : part.bottom();
                covers = true;
            }
        if (!covers) return;
        banner_->setY(banner_->y() + (lowest + CLEAR_GAP - rest.y));
    }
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
