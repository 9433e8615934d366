/*
 * Adapts the display list's particle system to the IParticleSystem interface and declares the
 * provider that hands out such systems. The adapter holds no state of its own: calls go straight
 * to one shared system, which is both the simulation and the object drawn.
 */
#pragma once

#include <memory>
#include <string>

#include "screen/graphics/PexParticleProvider.h"
#include "graphics/particles/IParticleSystem.h"
#include "particles/ParticleSystem.h"

namespace game {

// A particle system of the display list's own emitter mesh.
class DisplayParticleSystem : public IParticleSystem {
public:
    // The pointer must not be null, because the methods below use it unchecked.
    explicit DisplayParticleSystem(std::shared_ptr<particles::ParticleSystem> system) : system_(std::move(system)) {}

    // The caller shares ownership of the system itself, so it can stay on the display list after
    // this wrapper is gone.
    std::shared_ptr<display::DisplayObject> getDisplayObject() override { return system_; }
    // Default arguments belong to the interface: a call through this class must pass a duration,
    // and likewise a flag to stop().
    void start(double duration) override { system_->start(duration); }
    bool isEmitting() const override { return system_->isEmitting(); }
    void stop(bool clearParticles) override { system_->stop(clearParticles); }
    void clear() override { system_->clear(); }
    runtime::ListenerId addEventListener(const std::string& type, runtime::EventDispatcher::Listener l) override {
        // The id is issued by the wrapped system, so it is valid for removal there and not on
        // another system.
        return system_->addEventListener(type, std::move(l));
    }
    void removeEventListener(runtime::ListenerId id) override { system_->removeEventListener(id); }
    void dispose() override { system_->dispose(); }
    double emitterX() const override { return system_->emitterX(); }
    void setEmitterX(double x) override { system_->setEmitterX(x); }
    double emitterY() const override { return system_->emitterY(); }
    void setEmitterY(double y) override { system_->setEmitterY(y); }
    void advanceTime(double seconds) override { system_->advanceTime(seconds); }

private:
    std::shared_ptr<particles::ParticleSystem> system_;
};

// The application's particle configurations (by behaviour name) as systems
// drawn on the display list.
class DisplayParticleProvider : public IParticleProvider {
public:
    explicit DisplayParticleProvider(const PexParticleProvider& configurations) : configurations_(configurations) {}
    std::shared_ptr<IParticleFactory> getParticleFactory(const std::string& behaviourName) override;

private:
    // Held by reference, so the configurations must outlive this provider.
    const PexParticleProvider& configurations_;
};

}  // namespace game
