#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "particles/ParticleConfig.h"
#include "runtime/Juggler.h"
#include "runtime/Random.h"

namespace particles {

// One live particle.
struct Particle {
    double x = 0, y = 0;
    double startX = 0, startY = 0;  // the emitter's position at birth (gravity emitters accelerate around it)
    double velocityX = 0, velocityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double emitRadius = 0, emitRadiusDelta = 0;
    double emitRotation = 0, emitRotationDelta = 0;  // radians
    double rotation = 0, rotationDelta = 0;           // radians
    double size = 0, sizeDelta = 0;
    Color color, colorDelta;
    double age = 0, lifespan = 0;
};

// The emitter and its particles, advanced by time, without drawing: the
// particle system on the display list draws what this holds.
//
// While emitting, particles are born at maxParticles / lifespan a second (so
// a full emitter keeps about maxParticles alive), never more than
// maxParticles at once. "Complete" is reported once per start, when emission
// has ended (its duration ran out, or `stop`) and the last particle died.
class ParticleSimulation : public runtime::IAnimatable {
public:
    static constexpr double FOREVER = std::numeric_limits<double>::max();

    explicit ParticleSimulation(ParticleConfig config, std::shared_ptr<runtime::IRandomSource> random = nullptr);

    const ParticleConfig& config() const { return config_; }

    // Emits for `duration` seconds (FOREVER: until `stop`).
    void start(double duration = FOREVER);
    // Stops emitting; with `clearParticles` the live particles go at once.
    void stop(bool clearParticles = false);
    void clear();
    bool isEmitting() const { return emitting_ && emissionTime_ > 0; }

    double emitterX = 0;
    double emitterY = 0;

    void advanceTime(double seconds) override;

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t numParticles() const { return particles_.size(); }

    // Called once per start when the emitter has finished and every particle died.
    std::function<void()> onComplete;

private:
    void emitOne();
    void update(Particle& p, double dt) const;
    double vary(double value, double variance);

    ParticleConfig config_;
    std::shared_ptr<runtime::IRandomSource> random_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    double emissionTime_ = 0;
    double frameTime_ = 0;
    double emissionRate_ = 0;
    bool completePending_ = false;
};

}  // namespace particles
