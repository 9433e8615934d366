#include "dialogs/coins/FlyingCoins.h"

#include <cmath>

#include "anim/MovieClip.h"
#include "core/destroyer/DisplayObjectDestroyer.h"
#include "core/destroyer/TweenDestroyer.h"
#include "core/logger/Log.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "core/utils/Random.h"
#include "graphics/particles/ParticleRenderer.h"
#include "tween/TweenManager.h"

namespace game {

namespace {
// A smooth curve through every point (Catmull-Rom), the segments taking equal
// shares of the parameter.
display::Point throughPoints(const std::vector<display::Point>& p, double t) {
    const int segments = static_cast<int>(p.size()) - 1;
    if (segments <= 0) return p.empty() ? display::Point() : p[0];
    t = std::clamp(t, 0.0, 1.0);
    int i = std::min(segments - 1, static_cast<int>(t * segments));
    const double u = t * segments - i;
    const display::Point& p1 = p[i];
    const display::Point& p2 = p[i + 1];
    const display::Point& p0 = i > 0 ? p[i - 1] : p1;
    const display::Point& p3 = i + 2 < static_cast<int>(p.size()) ? p[i + 2] : p2;
    auto axis = [u](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (-a + 3 * b - 3 * c + d) * u * u * u);
    };
    return display::Point(static_cast<float>(axis(p0.x, p1.x, p2.x, p3.x)),
                          static_cast<float>(axis(p0.y, p1.y, p2.y, p3.y)));
}
}  // namespace

FlyingCoins::FlyingCoins(const display::Point& from, const display::Point& to, int32_t count,
                         std::shared_ptr<display::DisplayObjectContainer> container, double scale, int32_t childIndex,
                         runtime::IRandomSource* random)
    : numCoins_(count),
      container_(std::move(container)),
      childIndex_(childIndex),
      coinsScale_(scale),
      random_(random ? random : &Random::source()) {
    from_ = container_ ? container_->globalToLocal(from) : from;
    to_ = container_ ? container_->globalToLocal(to) : to;
    distance_ = std::hypot(to_.x - from_.x, to_.y - from_.y);
}

FlyingCoins::~FlyingCoins() { destroy(); }

void FlyingCoins::start(double time, double bendFactor, double avgDistance) {
    if (started_ || destroyed_) return;
    started_ = true;
    wholeTime_ = time;
    bendFactor_ = bendFactor;
    const int32_t n = numCoins_;
    // Coinciding ends: no spacing to keep, every coin takes the whole time at once.
    const double ratio = distance_ > 0 ? avgDistance / distance_ : 0;
    coinTime_ = n > 0 ? time / (1 + (n - 1) * ratio) : time;
    step_ = coinTime_ * ratio;
    coinTweenDelays_.clear();
    for (int32_t i = 0; i < n; ++i) {
        double delay = i * step_;
        if (i > 0 && i < n - 1) delay += (2 * random_->nextDouble() - 1) * JITTER * step_;
        coinTweenDelays_.push_back(delay);
    }
    std::shared_ptr<tween::TweenManager> tweens = StarlingEnv::tweens();
    std::weak_ptr<bool> alive = alive_;
    for (int32_t i = 0; i < n; ++i) {
        if (!tweens) {
            launch(i);
            continue;
        }
        tween::Tween call = tweens->delayedCall(coinTweenDelays_[i], [this, alive, i] {
            if (!alive.expired() && !destroyed_) launch(i);
        });
        destroyer_.addChild(std::make_shared<TweenDestroyer>(call));
    }
}

std::vector<display::Point> FlyingCoins::pathFor(double bendFactor, double r) const {
    const display::Point a = from_, b = to_;
    display::Point p1(a.x + 0.28f * (b.x - a.x), a.y + 0.28f * (b.y - a.y));
    display::Point p2(a.x + 0.72f * (b.x - a.x), a.y + 0.72f * (b.y - a.y));
    // A quarter turn of the flight towards its right-hand side on the screen.
    const double ox = a.y - b.y, oy = b.x - a.x;
    const double length = std::hypot(ox, oy);
    if (length > 0) {
        const double k = bendFactor * distance_ * (1 - 0.2 * r) / length;
        p1.x += static_cast<float>(ox * k);
        p1.y += static_cast<float>(oy * k);
        p2.x += static_cast<float>(ox * k);
        p2.y += static_cast<float>(oy * k);
    }
    return {a, p1, p2, b};
}

void FlyingCoins::launch(int32_t index) {
    if (destroyed_ || !container_) return;
    std::shared_ptr<anim::MovieClip> clip = SMovieClip::create(COIN_CLIP);
    std::shared_ptr<display::DisplayObjectContainer> coin = clip;
    if (clip) {
        clip->stop(true);
        clip->gotoAndStop(1);
        if (auto* inner = clip->clip("total_coin")) inner->setLocalFiltersEnabled(true);
    } else {
        coin = std::make_shared<display::Sprite>();
    }
    coin->setScale(static_cast<float>(coinsScale_));
    coin->setX(from_.x);
    coin->setY(from_.y);
    if (childIndex_ < 0 || childIndex_ > container_->numChildren())
        container_->addChild(coin);
    else
        container_->addChildAt(coin, childIndex_);
    destroyer_.addChild(std::make_shared<DisplayObjectDestroyer>(coin));

    if (index == numCoins_ - 1) {
        std::shared_ptr<anim::MovieClip> trail = SMovieClip::create(PARTICLES_CLIP);
        if (trail) {
            coin->addChild(trail);
            try {
                particles_ = std::make_shared<ParticleRenderer>(PARTICLES_BEHAVIOUR, trail, true);
                container_->addChild(particles_);
                particles_->play();
            } catch (const std::exception& e) {
                Log::w("FlyingCoins", e.what());
                particles_.reset();
            }
        }
    }

    const std::vector<display::Point> path = pathFor(bendFactor_, random_->nextDouble());
    std::shared_ptr<tween::TweenManager> tweens = StarlingEnv::tweens();
    std::weak_ptr<display::DisplayObject> weakCoin = coin;
    const double coinTime = coinTime_;
    auto place = [weakCoin, path, coinTime](double t) {
        auto c = weakCoin.lock();
        if (!c) return;
        const display::Point p = throughPoints(path, t);
        c->setX(p.x);
        c->setY(p.y);
        if (auto* clip = dynamic_cast<anim::MovieClip*>(c.get()))
            clip->gotoAndStop(static_cast<int>(std::lround(t * clip->totalFrames())));
        (void)coinTime;
    };
    if (!tweens || coinTime_ <= 0) {
        place(1);
        arrive(index, coin);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    tween::Tween flight = tweens->to(coin, coinTime_)
                              .fromTo("flight", place, 0, 1)
                              .ease(tween::Ease::linear())
                              .onComplete([this, alive, index, weakCoin] {
                                  if (alive.expired() || destroyed_) return;
                                  arrive(index, weakCoin.lock());
                              });
    destroyer_.addChild(std::make_shared<TweenDestroyer>(flight));
}

void FlyingCoins::arrive(int32_t index, const std::shared_ptr<display::DisplayObject>& coin) {
    if (coin) coin->removeFromParent(true);
    std::weak_ptr<bool> alive = alive_;
    const bool last = index == numCoins_ - 1;
    if (onCoin) {
        auto call = onCoin;
        call(static_cast<double>(index + 1) / numCoins_, last);
        if (alive.expired() || destroyed_) return;
    }
    if (!last) return;
    if (particles_) particles_->stop();
    if (onComplete) {
        auto call = onComplete;
        call();
    }
}

void FlyingCoins::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    *alive_ = false;
    if (particles_) {
        particles_->removeFromParent(false);
        particles_->dispose();
        particles_.reset();
    }
    destroyer_.destroy();
    container_.reset();
    onCoin = nullptr;
    onComplete = nullptr;
}

}  // namespace game
