#pragma once

#include <limits>
#include <memory>
#include <string>

#include "display/DisplayObject.h"
#include "display/Texture.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Juggler.h"

namespace game {

// One running particle effect: an emitter with its particles, advanced as a
// juggler entry, drawn by its display object. "complete" is dispatched once
// emission has ended and the last particle died.
class IParticleSystem : public runtime::IAnimatable {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr double FOREVER = std::numeric_limits<double>::max();

    virtual std::shared_ptr<display::DisplayObject> getDisplayObject() = 0;
    virtual void start(double duration = FOREVER) = 0;
    virtual bool isEmitting() const = 0;
    virtual void stop(bool clearParticles = false) = 0;
    virtual void clear() = 0;
    virtual runtime::ListenerId addEventListener(const std::string& type, runtime::EventDispatcher::Listener listener) = 0;
    virtual void removeEventListener(runtime::ListenerId id) = 0;
    virtual void dispose() = 0;
    virtual double emitterX() const = 0;
    virtual void setEmitterX(double x) = 0;
    virtual double emitterY() const = 0;
    virtual void setEmitterY(double y) = 0;
};

// Makes particle systems of one behaviour.
class IParticleFactory {
public:
    virtual ~IParticleFactory() = default;
    // A new system that emits `texture`.
    virtual std::shared_ptr<IParticleSystem> createParticles(std::shared_ptr<display::Texture> texture) = 0;
};

// The particle behaviours of the application by name.
class IParticleProvider {
public:
    virtual ~IParticleProvider() = default;
    // The factory of that behaviour; throws when the behaviour is unknown.
    virtual std::shared_ptr<IParticleFactory> getParticleFactory(const std::string& behaviourName) = 0;
};

}  // namespace game
