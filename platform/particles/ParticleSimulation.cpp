/*
 * Runs one emitter's particles through time. start opens an emission window; each advanceTime then
 * moves the living, drops the dead and emits new particles at a steady rate until the window is
 * spent. emitOne draws a particle's random values and turns start and end values into changes per
 * second, which update applies. onComplete is called from advanceTime once emission has ended and
 * no particle is left.
 */
#include "particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace particles {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

}  // namespace

ParticleSimulation::ParticleSimulation(ParticleConfig config, std::shared_ptr<runtime::IRandomSource> random)
    : config_(std::move(config)), random_(random ? std::move(random) : std::make_shared<runtime::SeededRandom>()) {
    // Emits as many per lifespan as may live at once: 100 particles of 2 seconds give 50 a second.
    emissionRate_ = config_.lifespan > 0 ? config_.maxParticles / config_.lifespan : 0;
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

// With value 10 and variance 2, a draw of 0.75 gives 11. A zero variance takes no random number,
// so changing one from zero shifts the draws that follow.
double ParticleSimulation::vary(double value, double variance) {
    if (variance == 0) return value;
    return value + variance * (random_->nextDouble() * 2.0 - 1.0);
}

void ParticleSimulation::start(double duration) {
    if (duration <= 0) return;
    emitting_ = true;
    emissionTime_ = duration;
    // Drops the fraction left from an earlier run, so the first particle comes one full interval
    // after the start.
    frameTime_ = 0;
    completePending_ = true;
}

// Particles left alive play out their lives. Even when they are cleared, onComplete waits for the
// next advanceTime.
void ParticleSimulation::stop(bool clearParticles) {
    emissionTime_ = 0;
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSimulation::clear() { particles_.clear(); }

void ParticleSimulation::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    // The rates below divide by the lifespan, so a draw of zero or less must not get through.
    p.lifespan = std::max(0.01, vary(c.lifespan, c.lifespanVariance));
    p.x = vary(emitterX + c.sourceX, c.sourceVarianceX);
    p.y = vary(emitterY + c.sourceY, c.sourceVarianceY);
    // The emitter's place without the source offset: update takes it as the centre for radial and
    // tangential acceleration.
    p.startX = emitterX;
    p.startY = emitterY;

    double angle = vary(c.angle, c.angleVariance) * DEG;
    double speed = vary(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);

    double startRadius = vary(c.maxRadius, c.maxRadiusVariance);
    double endRadius = vary(c.minRadius, c.minRadiusVariance);
    p.emitRadius = startRadius;
    p.emitRadiusDelta = (endRadius - startRadius) / p.lifespan;
    p.emitRotation = angle;
    p.emitRotationDelta = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * DEG;
    p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);

    double startSize = std::max(0.1, vary(c.startSize, c.startSizeVariance));
    double endSize = std::max(0.1, vary(c.endSize, c.endSizeVariance));
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / p.lifespan;

    // Braces evaluate left to right, which fixes the order of the draws.
    Color s{vary(c.startColor.r, c.startColorVariance.r), vary(c.startColor.g, c.startColorVariance.g),
            vary(c.startColor.b, c.startColorVariance.b), vary(c.startColor.a, c.startColorVariance.a)};
    Color e{vary(c.endColor.r, c.endColorVariance.r), vary(c.endColor.g, c.endColorVariance.g),
            vary(c.endColor.b, c.endColorVariance.b), vary(c.endColor.a, c.endColorVariance.a)};
    p.color = s;
    p.colorDelta = {(e.r - s.r) / p.lifespan, (e.g - s.g) / p.lifespan, (e.b - s.b) / p.lifespan,
                    (e.a - s.a) / p.lifespan};

    double startRotation = vary(c.rotationStart, c.rotationStartVariance) * DEG;
    double endRotation = vary(c.rotationEnd, c.rotationEndVariance) * DEG;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / p.lifespan;
    particles_.push_back(p);
}

void ParticleSimulation::update(Particle& p, double dt) const {
    // Stops the changes at the end of life, so size and colour don't overshoot: at age 0.9 of 1, a
    // dt of 0.3 applies 0.1. This matters for newborns, whose lifespan advanceTime does not test
    // first.
    double rest = std::min(dt, p.lifespan - p.age);
    p.age += dt;
    if (config_.emitterType == EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * rest;
        p.emitRadius += p.emitRadiusDelta * rest;
        // Uses the emitter's current place, so radial particles follow it when it moves.
        p.x = emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX, dy = p.y - p.startY;
        double distance = std::sqrt(dx * dx + dy * dy);
        // On the start point there is no direction; the floor avoids 0 / 0 and leaves both
        // accelerations at 0.
        if (distance < 0.01) distance = 0.01;
        double radialX = dx / distance, radialY = dy / distance;
        // The radial direction turned by 90 degrees, taken before the lines below scale it.
        double tangentialX = -radialY * p.tangentialAcceleration;
        double tangentialY = radialX * p.tangentialAcceleration;
        radialX *= p.radialAcceleration;
        radialY *= p.radialAcceleration;
        p.velocityX += rest * (config_.gravityX + radialX + tangentialX);
        p.velocityY += rest * (config_.gravityY + radialY + tangentialY);
        p.x += p.velocityX * rest;
        p.y += p.velocityY * rest;
    }
    p.size += p.sizeDelta * rest;
    p.rotation += p.rotationDelta * rest;
    p.color.r += p.colorDelta.r * rest;
    p.color.g += p.colorDelta.g * rest;
    p.color.b += p.colorDelta.b * rest;
    p.color.a += p.colorDelta.a * rest;
}

void ParticleSimulation::advanceTime(double seconds) {
    if (seconds < 0) seconds = 0;
    // Age and move the living; the dead leave (order does not matter for drawing).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        if (p.age + seconds >= p.lifespan) {
            // The last particle fills the gap, and i stays put so that it is checked too.
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            update(p, seconds);
            ++i;
        }
    }
    if (emitting_ && emissionRate_ > 0) {
        // With 0.1 seconds of emission left, a tick of 0.5 adds only 0.1.
        double spent = std::min(seconds, emissionTime_);
        frameTime_ += spent;
        double timeBetween = 1.0 / emissionRate_;
        // The tolerance forgives rounding. From zero, with an interval of 0.01, a tick of 0.035
        // emits three particles aged 0.025, 0.015 and 0.005, and carries 0.005 over.
        while (frameTime_ >= timeBetween - 1e-12) {
            frameTime_ -= timeBetween;
            // At the limit the interval is still used up, so skipped births are not made up later.
            if (particles_.size() < static_cast<std::size_t>(config_.maxParticles)) {
                emitOne();
                // The newborn has lived the part of the tick since its birth.
                update(particles_.back(), std::max(0.0, frameTime_));
            }
        }
        if (emissionTime_ != FOREVER) emissionTime_ -= seconds;
        if (emissionTime_ <= 0) {
            emissionTime_ = 0;
            emitting_ = false;
        }
    } else if (emitting_) {
        // Nothing can be emitted at rate 0, but the time still runs out so that onComplete can
        // follow.
        if (emissionTime_ != FOREVER) emissionTime_ -= seconds;
        if (emissionTime_ <= 0) emitting_ = false;
    }
    if (completePending_ && !emitting_ && particles_.empty()) {
        // Cleared before the call, so a start made inside onComplete keeps its own pending flag.
        completePending_ = false;
        if (onComplete) onComplete();
    }
}

}  // namespace particles
