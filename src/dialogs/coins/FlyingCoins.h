#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"

namespace runtime {
class IRandomSource;
}

namespace game {

class ParticleRenderer;

// Coins paid out on the screen: `count` coin clips ("TotalCoinAnimation") leave
// one point one after another, fly gently bent paths and arrive at another,
// where each arrival is reported through `onCoin`. The last coin trails
// particles. The owner keeps it in its own destroyer and destroys it with its view.
class FlyingCoins : public IDestroyable {
public:
    static constexpr const char* COIN_CLIP = "TotalCoinAnimation";
    static constexpr const char* PARTICLES_CLIP = "SWLCoinParticles";
    static constexpr const char* PARTICLES_BEHAVIOUR = "winPopupCoins";
    static constexpr double JITTER = 0.3;

    // `from` and `to` are stage points, kept in the container's own space; a
    // negative child index puts the coins on top.
    FlyingCoins(const display::Point& from, const display::Point& to, int32_t count,
                std::shared_ptr<display::DisplayObjectContainer> container, double scale = 1, int32_t childIndex = -1,
                runtime::IRandomSource* random = nullptr);
    ~FlyingCoins() override;

    // `time` from the first launch to the last arrival; `avgDistance` the mean
    // spacing of two coins in flight. Once per object.
    void start(double time, double bendFactor, double avgDistance);
    // From the first coin's arrival to the last one's.
    double coinsArrivingTime() const { return wholeTime_ - coinTime_; }
    double coinTime() const { return coinTime_; }
    double step() const { return step_; }
    const std::vector<double>& coinTweenDelays() const { return coinTweenDelays_; }
    const display::Point& fromPoint() const { return from_; }
    const display::Point& toPoint() const { return to_; }
    // The path's four points of a coin with this bend and random draw in [0, 1).
    std::vector<display::Point> pathFor(double bendFactor, double r) const;
    const std::shared_ptr<ParticleRenderer>& particles() const { return particles_; }
    void destroy() override;

    std::function<void(double progress, bool isLast)> onCoin;
    std::function<void()> onComplete;

private:
    void launch(int32_t index);
    void arrive(int32_t index, const std::shared_ptr<display::DisplayObject>& coin);

    int32_t numCoins_;
    display::Point from_, to_;
    double distance_ = 0;
    std::shared_ptr<display::DisplayObjectContainer> container_;
    int32_t childIndex_;
    double coinsScale_;
    double wholeTime_ = 0, coinTime_ = 0, step_ = 0, bendFactor_ = 0;
    std::vector<double> coinTweenDelays_;
    std::shared_ptr<ParticleRenderer> particles_;
    runtime::IRandomSource* random_;
    Destroyer destroyer_;
    bool started_ = false, destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
