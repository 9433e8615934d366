#pragma once

#include <map>
#include <memory>
#include <string>

#include "display/Texture.h"
#include "particles/ParticleConfig.h"
#include "particles/ParticleSimulation.h"

namespace game {

// A running particle system: the emitter of one configuration with its
// particle texture. The particle renderer draws it.
class PexParticleSystem {
public:
    PexParticleSystem(std::shared_ptr<const particles::ParticleConfig> config, std::shared_ptr<display::Texture> texture);
    particles::ParticleSimulation& simulation() { return *simulation_; }
    const std::shared_ptr<display::Texture>& texture() const { return texture_; }
    // The first call lets the emitter and its texture go; later calls do nothing.
    void dispose();
    bool isDisposed() const { return isDisposed_; }

private:
    std::shared_ptr<const particles::ParticleConfig> config_;
    std::shared_ptr<particles::ParticleSimulation> simulation_;
    std::shared_ptr<display::Texture> texture_;
    bool isDisposed_ = false;
};

// Makes particle systems of one configuration; each call gives a new system.
class PexParticleFactory {
public:
    explicit PexParticleFactory(std::shared_ptr<const particles::ParticleConfig> config) : config_(std::move(config)) {}
    std::shared_ptr<PexParticleSystem> createParticles(std::shared_ptr<display::Texture> texture) const {
        return std::make_shared<PexParticleSystem>(config_, std::move(texture));
    }
    const std::shared_ptr<const particles::ParticleConfig>& config() const { return config_; }

private:
    std::shared_ptr<const particles::ParticleConfig> config_;
};

// The emitter configurations by behaviour name (the resource name).
class PexParticleProvider {
public:
    // Reads the configuration; throws particles::ConfigError (naming `name`) when it does not parse.
    void addBehaviour(const std::string& name, const std::string& xml);
    void removeBehavior(const std::string& name) { configs_.erase(name); }
    bool hasBehaviour(const std::string& name) const { return configs_.count(name) != 0; }
    // Throws std::runtime_error `Particle behaviour "<name>" was not found` for an unknown name.
    PexParticleFactory getParticleFactory(const std::string& behaviour) const;

private:
    std::map<std::string, std::shared_ptr<const particles::ParticleConfig>> configs_;
};

}  // namespace game
