/*
 * Joins named particle configurations to display-list emitters: a provider lookup yields a
 * factory, and the factory wraps a new emitter on each request.
 */
#include "graphics/particles/DisplayParticleProvider.h"

namespace game {

namespace {

class DisplayParticleFactory : public IParticleFactory {
public:
    explicit DisplayParticleFactory(std::shared_ptr<const particles::ParticleConfig> config) : config_(std::move(config)) {}
    std::shared_ptr<IParticleSystem> createParticles(std::shared_ptr<display::Texture> texture) override {
        return std::make_shared<DisplayParticleSystem>(std::make_shared<particles::ParticleSystem>(*config_, std::move(texture)));
    }

private:
    // Shared ownership keeps the configuration alive for as long as the factory may build from it.
    std::shared_ptr<const particles::ParticleConfig> config_;
};

}  // namespace

std::shared_ptr<IParticleFactory> DisplayParticleProvider::getParticleFactory(const std::string& behaviourName) {
    return std::make_shared<DisplayParticleFactory>(configurations_.getParticleFactory(behaviourName).config());
}

}  // namespace game
