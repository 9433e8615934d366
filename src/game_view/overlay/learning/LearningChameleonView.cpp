#include "game_view/overlay/learning/LearningChameleonView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "screen/graphics/GafStorage.h"
#include "core/logger/Log.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

namespace {

void collect(const anim::MovieClip& clip, std::map<const anim::MovieClip*, int>& frames) {
    frames[&clip] = clip.currentFrame();
    for (int i = 0; i < clip.numChildMovieClips(); ++i)
        if (const anim::MovieClip* child = clip.getChildMovieClipAt(i)) collect(*child, frames);
}

}  // namespace

std::shared_ptr<LearningChameleonView> LearningChameleonView::create() {
    if (!GafStorage::instance().getTimeline(CLIP)) {
        Log::w("LearningChameleonView", "no mascot clip: the tutorial's mascot is not shown");
        return nullptr;
    }
    return std::make_shared<LearningChameleonView>();
}

LearningChameleonView::LearningChameleonView() : SMovieClip(CLIP, false) {
    setTouchable(false);
    content_ = std::dynamic_pointer_cast<anim::MovieClip>(getChildByName("content"));
    if (!content_) {
        Log::w("LearningChameleonView", "the mascot clip has no content");
        return;
    }
    content_->stop(true);
    baseY_ = content_->y();
    beginning_ = saveFrames();
    // Where the mascot stands while it idles: what a text beside it leaves clear.
    try {
        // Every frame of its idle loop, "loop" to the frame before "out".
        const int from = content_->getFrameByLabel("loop"), to = content_->getFrameByLabel("out") - 1;
        for (int frame = from; frame <= std::max(from, to); ++frame) {
            content_->gotoAndStop(frame);
            const display::Rectangle box = content_->getBounds(this);
            restBox_ = restBox_.width > 0 ? restBox_.unionWith(box) : box;
        }
    } catch (const std::invalid_argument&) {
        // No idle loop in the art: nothing is kept clear of the mascot.
    }
    restoreFrames(beginning_);
    content_->setVisible(false);
    stepper_ = GAFMCUtils::create(content_);
    stepper_->setAutoDestroy(false).setSkipFrames(false).setPlayChildren(true);
}

LearningChameleonView::~LearningChameleonView() {
    alive_.reset();
}

LearningChameleonView::Frames LearningChameleonView::saveFrames() const {
    Frames frames;
    if (content_) collect(*content_, frames);
    return frames;
}

void LearningChameleonView::restoreFrames(const Frames& frames) {
    // Walks the clips there are now, so a clip gone since is never touched.
    std::function<void(anim::MovieClip&)> walk = [&](anim::MovieClip& clip) {
        if (auto at = frames.find(&clip); at != frames.end()) clip.gotoAndStop(at->second);
        for (int i = 0; i < clip.numChildMovieClips(); ++i)
            if (anim::MovieClip* child = clip.getChildMovieClipAt(i)) walk(*child);
    };
    if (content_) walk(*content_);
}

void LearningChameleonView::show(bool movedDown) {
    if (disposed_ || !stepper_) return;
    content_->setVisible(true);
    // The offset is from where the clip placed the mascot, so a second moved-down show never takes it lower.
    if (movedDown) content_->setY(baseY_ + MOVE_DOWN);
    std::weak_ptr<bool> alive = alive_;
    if (state_ == STATE_HIDDEN) {
        stepper_->playUntilFrame("loop").then([this, alive] {
            if (alive.lock()) shownStep();
        });
    } else if (state_ == STATE_HIDING) {
        // Back the way it was leaving, to where it began to leave.
        stepper_->playUntilFrame("out").then([this, alive] {
            if (alive.lock()) backShownStep();
        });
    } else {
        return;
    }
    state_ = STATE_SHOWING;
}

void LearningChameleonView::shownStep() {
    state_ = STATE_SHOWN;
    if (!loopSaved_) {
        loop_ = saveFrames();
        loopSaved_ = true;
    } else {
        restoreFrames(loop_);
    }
    loopIdle();
}

void LearningChameleonView::backShownStep() {
    state_ = STATE_SHOWN;
    content_->gotoAndStop("loop");
    restoreFrames(loop_);
    loopIdle();
}

void LearningChameleonView::loopIdle() {
    stepper_->loop(content_->getFrameByLabel("out") - 1, true);
}

void LearningChameleonView::hide() {
    // A mascot that is not shown has nothing to play out.
    if (disposed_ || !stepper_ || state_ == STATE_HIDDEN || state_ == STATE_HIDING) return;
    state_ = STATE_HIDING;
    stepper_->stop();
    content_->gotoAndStop("out");
    std::weak_ptr<bool> alive = alive_;
    stepper_->playUntilFrame(content_->totalFrames()).then([this, alive] {
        if (!alive.lock()) return;
        state_ = STATE_HIDDEN;
        content_->setVisible(false);
        restoreFrames(beginning_);
    });
}

display::Rectangle LearningChameleonView::restingBounds(const display::DisplayObject* space) const {
    if (!space) return {};
    if (content_ && content_->visible()) {
        // As drawn now (its nested clips move as it idles), together with its idle frames.
        const display::Rectangle now = content_->getBounds(space);
        const display::Rectangle idle = idleBounds(space);
        return idle.width > 0 ? idle.unionWith(now) : now;
    }
    return idleBounds(space);
}

display::Rectangle LearningChameleonView::idleBounds(const display::DisplayObject* space) const {
    if (restBox_.width <= 0 || restBox_.height <= 0 || !space) return {};
    const float down = content_ ? content_->y() - baseY_ : 0;
    const display::Point a = space->globalToLocal(localToGlobal({restBox_.x, restBox_.y + down}));
    const display::Point b = space->globalToLocal(localToGlobal({restBox_.right(), restBox_.bottom() + down}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void LearningChameleonView::dispose() {
    if (disposed_) return;
    disposed_ = true;
    alive_.reset();
    if (stepper_) stepper_->destroy();
    stepper_.reset();
    beginning_.clear();
    loop_.clear();
    content_.reset();
    SMovieClip::dispose();
}

}  // namespace game
