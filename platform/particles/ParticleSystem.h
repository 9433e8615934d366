#pragma once

#include <memory>

#include "display/Mesh.h"
#include "particles/ParticleSimulation.h"
#include "runtime/Juggler.h"

namespace particles {

// A particle emitter on the display list: every particle of the system is a
// textured quad of one mesh, so the whole system draws in one batch. Advance
// it on a juggler; "complete" is dispatched on it once emission has ended and
// the last particle died. Particles live in the system's own space; move the
// emitter with `emitterX`/`emitterY`.
class ParticleSystem : public display::Mesh, public runtime::IAnimatable {
public:
    static constexpr const char* COMPLETE = "complete";

    ParticleSystem(ParticleConfig config, std::shared_ptr<display::Texture> texture,
                   std::shared_ptr<runtime::IRandomSource> random = nullptr);

    void start(double duration = ParticleSimulation::FOREVER) { simulation_.start(duration); }
    void stop(bool clearParticles = false);
    void clear();
    bool isEmitting() const { return simulation_.isEmitting(); }
    double emitterX() const { return simulation_.emitterX; }
    void setEmitterX(double x) { simulation_.emitterX = x; }
    double emitterY() const { return simulation_.emitterY; }
    void setEmitterY(double y) { simulation_.emitterY = y; }
    std::size_t numParticles() const { return simulation_.numParticles(); }
    const ParticleSimulation& simulation() const { return simulation_; }

    void advanceTime(double seconds) override;
    // The display object to put on the display list: the system itself.
    display::DisplayObject* getDisplayObject() { return this; }
    void dispose() override;

private:
    void rebuildGeometry();
    ParticleSimulation simulation_;
    float textureWidth_ = 1, textureHeight_ = 1;
};

// The display list's blend mode for a pair of blend factors.
display::BlendMode blendModeOf(int source, int destination);

}  // namespace particles
