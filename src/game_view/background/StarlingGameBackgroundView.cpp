#include "game_view/background/StarlingGameBackgroundView.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "core/utils/Random.h"
#include "display/Mesh.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"

namespace game {

namespace {

constexpr const char* LOG_SOURCE = "StarlingGameBackgroundView";

// A plain scenery for a level whose art cannot be made: a sky over a meadow,
// so that the round still has something behind its cards.
std::shared_ptr<display::Sprite> plainScenery() {
    auto sprite = std::make_shared<display::Sprite>();
    auto sky = std::make_shared<display::Quad>(float(SceneryLayout::DESIGN_WIDTH), float(SceneryLayout::DESIGN_HEIGHT * 0.6));
    sky->setVertexColor(0, 0x3C8DE0);
    sky->setVertexColor(1, 0x3C8DE0);
    sky->setVertexColor(2, 0xBFE6FF);
    sky->setVertexColor(3, 0xBFE6FF);
    auto land = std::make_shared<display::Quad>(float(SceneryLayout::DESIGN_WIDTH), float(SceneryLayout::DESIGN_HEIGHT * 0.4));
    land->setY(float(SceneryLayout::DESIGN_HEIGHT * 0.6));
    land->setVertexColor(0, 0x6AB04A);
    land->setVertexColor(1, 0x6AB04A);
    land->setVertexColor(2, 0x3A7A2A);
    land->setVertexColor(3, 0x3A7A2A);
    sprite->addChild(sky);
    sprite->addChild(land);
    return sprite;
}

}  // namespace

StarlingGameBackgroundView::~StarlingGameBackgroundView() {
    ViewEnv::unwatchGameSize(sizeWatch_);
    if (stopParallax_) stopParallax_();
}

void StarlingGameBackgroundView::setParallax(std::shared_ptr<ISceneryParallax> parallax, double range) {
    parallax_ = std::move(parallax);
    parallaxRange_ = range;
}

void StarlingGameBackgroundView::init(std::shared_ptr<GameBackgroundDataProvider> data) {
    data_ = std::move(data);
    if (!data_) {
        Log::w(LOG_SOURCE, "no scenery given; a plain one stands in");
        makeClip();
        return;
    }
    if (!createAtlas) {
        makeClip();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    createAtlas(data_->res(), [this, alive] {
        if (alive.lock() && !clip_) makeClip();
    });
}

void StarlingGameBackgroundView::makeClip() {
    if (data_) {
        if (auto clip = SMovieClip::create(data_->mc())) {
            clip_ = clip;
        } else {
            Log::w(LOG_SOURCE, "scenery clip " + data_->mc() + " of " + data_->res() + " cannot be made; a plain one stands in");
        }
    }
    if (!clip_) clip_ = plainScenery();
    addChild(clip_);
    scaleBackground();
    // A resized window: the scenery covers the new area, as it would at a start there.
    std::weak_ptr<bool> alive = alive_;
    if (!sizeWatch_)
        sizeWatch_ = ViewEnv::watchGameSize([this, alive] {
            if (!alive.lock() || shaking_) return;
            scaleBackground();
            onParallaxChange();
        });
    StarlingGameBackgroundViewEvent inited(StarlingGameBackgroundViewEvent::BACKGROUND_INITED, true);
    dispatchEvent(inited);
}

void StarlingGameBackgroundView::scaleBackground() {
    if (!clip_) return;
    const SceneryLayout::Cover cover =
        SceneryLayout::cover(ViewEnv::gameWidth(), ViewEnv::gameHeight(), parallax_ != nullptr);
    // The plain stand-in is drawn from its own corner; the art from the descriptor's pivot.
    const GameBackgroundDataProvider::Position pivot =
        movieClip() && data_ ? data_->position() : GameBackgroundDataProvider::Position{};
    clip_->setPivotX(float(pivot.x));
    clip_->setPivotY(float(pivot.y));
    clip_->setScale(float(cover.scale));
    clip_->setX(float(cover.x));
    clip_->setY(float(cover.y));
    base_ = {cover.x, cover.y};
    rest_ = base_;
}

void StarlingGameBackgroundView::playStartAnimation(const std::string&) {
    anim::MovieClip* mc = movieClip();
    if (!mc || !data_) {
        enterIdle();
        ready();
        return;
    }
    playTo(int(data_->framesCount()) + 1);
}

void StarlingGameBackgroundView::skipStartAnimation(const std::string&) {
    anim::MovieClip* mc = movieClip();
    if (!mc || !data_ || data_->framesCount() == 0) {
        enterIdle();
        ready();
        return;
    }
    mc->gotoAndStop(std::max(1, int(data_->framesCount()) - 1));
    playTo(int(data_->framesCount()) + 1);
}

void StarlingGameBackgroundView::playTo(int frame) {
    auto mc = std::dynamic_pointer_cast<anim::MovieClip>(clip_);
    if (startPlayer_) startPlayer_->destroy();
    startPlayer_ = GAFMCUtils::create(mc);
    startPlayer_->setAutoDestroy(true);
    std::weak_ptr<bool> alive = alive_;
    startPlayer_->playUntilFrame(std::max(frame, mc->currentFrame())).then([this, alive] {
        if (!alive.lock()) return;
        startPlayer_.reset();
        enterIdle();
        ready();
    });
}

void StarlingGameBackgroundView::enterIdle() {
    anim::MovieClip* root = movieClip();
    if (!root) return;
    root->play(true);
    std::function<void(anim::MovieClip&)> visit = [&](anim::MovieClip& clip) {
        if (clip.config().sequence(IDLE_ANIMATION_LABEL)) clip.gotoAndStop(std::string(IDLE_ANIMATION_LABEL));
        else if (clip.config().sequence(IDLE_LABEL)) clip.gotoAndStop(std::string(IDLE_LABEL));
        for (int i = 0; i < clip.numChildren(); ++i)
            if (auto* child = dynamic_cast<anim::MovieClip*>(clip.getChildAt(i).get())) visit(*child);
    };
    visit(*root);
}

void StarlingGameBackgroundView::ready() {
    if (parallax_ && !stopParallax_) {
        std::weak_ptr<bool> alive = alive_;
        stopParallax_ = parallax_->onChange([this, alive] {
            if (alive.lock()) onParallaxChange();
        });
    }
    StarlingGameBackgroundViewEvent finished(StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED, true);
    dispatchEvent(finished);
}

void StarlingGameBackgroundView::onParallaxChange() {
    if (!parallax_ || !clip_) return;
    rest_ = {base_.x - parallax_->getX() * parallaxRange_, base_.y + parallax_->getY() * parallaxRange_};
    if (shaking_) return;
    clip_->setX(float(rest_.x));
    clip_->setY(float(rest_.y));
}

void StarlingGameBackgroundView::shake() {
    if (!clip_) return;
    killTweensOf(clip_.get());
    shaking_ = true;
    auto offsets = std::make_shared<std::vector<SceneryLayout::Point>>();
    for (int i = 0; i < SceneryLayout::SHAKE_STEPS; ++i) {
        const double ux = Random::nextDouble(), uy = Random::nextDouble();
        offsets->push_back({SceneryLayout::SHAKE_AMPLITUDE - 2 * SceneryLayout::SHAKE_AMPLITUDE * ux,
                            SceneryLayout::SHAKE_AMPLITUDE - 2 * SceneryLayout::SHAKE_AMPLITUDE * uy});
    }
    // One tween runs the ten steps and the step back, 0.06 s each, so the shake
    // lasts 0.66 s whatever the frame length. Each step starts where the clip
    // stands and aims at the resting point of its start plus its offset, so a
    // parallax change during the shake moves the later steps; the last one
    // goes back to the resting point.
    struct Segment {
        int index = -1;
        SceneryLayout::Point from, to;
    };
    auto segment = std::make_shared<Segment>();
    auto progress = std::make_shared<double>(0);
    const int steps = SceneryLayout::SHAKE_STEPS + 1;
    display::DisplayObject* clip = clip_.get();
    std::weak_ptr<bool> alive = alive_;
    auto place = [this, clip, offsets, segment](double k) {
        const int index = std::min(int(k), steps - 1);
        if (index != segment->index) {
            segment->index = index;
            segment->from = {clip->x(), clip->y()};
            segment->to = index < int(offsets->size())
                              ? SceneryLayout::Point{rest_.x + (*offsets)[std::size_t(index)].x, rest_.y + (*offsets)[std::size_t(index)].y}
                              : rest_;
        }
        const double f = std::min(1.0, k - index);
        clip->setX(float(segment->from.x + (segment->to.x - segment->from.x) * f));
        clip->setY(float(segment->from.y + (segment->to.y - segment->from.y) * f));
    };
    ViewEnv::tweens()
        .to(clip_, SceneryLayout::shakeSeconds())
        .prop("shake", [progress] { return *progress; },
              [progress, place](double v) {
                  *progress = v;
                  place(v);
              },
              double(steps))
        .ease(tween::Ease::linear())
        .onComplete([this, alive, clip] {
            if (!alive.lock()) return;
            clip->setX(float(rest_.x));
            clip->setY(float(rest_.y));
            shaking_ = false;
        });
}

void StarlingGameBackgroundView::pause() {
    if (anim::MovieClip* mc = movieClip()) stopGAFMovieClipRecursively(mc);
}

void StarlingGameBackgroundView::unpause() {
    if (movieClip()) enterIdle();
}

void StarlingGameBackgroundView::destroy() {
    if (destroyInvoked()) return;
    ViewEnv::unwatchGameSize(sizeWatch_);
    if (stopParallax_) stopParallax_();
    stopParallax_ = nullptr;
    parallax_.reset();
    alive_.reset();
    if (startPlayer_) startPlayer_->destroy();
    startPlayer_.reset();
    if (clip_) killTweensOf(clip_.get());
    DestroyableSprite::destroy();
}

}  // namespace game
