/*
 * Parses emitter configurations, keeps them by behaviour name and hands out factories, whose
 * systems each run their own simulation of a shared, read-only configuration that outlives its
 * removal from the map while still held.
 */
#include "screen/graphics/PexParticleProvider.h"

#include <stdexcept>

namespace game {

// simulation_ reads config_ because the parameter has been moved from, which relies on config_
// being declared first.
PexParticleSystem::PexParticleSystem(std::shared_ptr<const particles::ParticleConfig> config,
                                     std::shared_ptr<display::Texture> texture)
    : config_(std::move(config)),
      simulation_(std::make_shared<particles::ParticleSimulation>(*config_)),
      texture_(std::move(texture)) {}

void PexParticleSystem::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    simulation_->stop(true);
    texture_.reset();
}

void PexParticleProvider::addBehaviour(const std::string& name, const std::string& xml) {
    configs_[name] = std::make_shared<const particles::ParticleConfig>(particles::ParticleConfig::parse(xml, name));
}

PexParticleFactory PexParticleProvider::getParticleFactory(const std::string& behaviour) const {
    auto it = configs_.find(behaviour);
    if (it == configs_.end()) throw std::runtime_error("Particle behaviour \"" + behaviour + "\" was not found");
    return PexParticleFactory(it->second);
}

}  // namespace game
