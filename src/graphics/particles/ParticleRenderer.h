#pragma once

#include <memory>
#include <string>

#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "graphics/particles/IParticleSystem.h"
#include "runtime/Juggler.h"

namespace game {

// Runs one particle system on the display list's juggler, emitting the texture
// of a placeholder image that the artists put into a clip, from the
// placeholder's centre. The placeholder's holder (the target) has all its
// children hidden; the caller adds the renderer where it wants it.
class ParticleRenderer : public display::Sprite {
public:
    // Set once by the application: where systems come from, and the juggler they run on.
    static inline IParticleProvider* particleProvider = nullptr;
    static inline std::weak_ptr<runtime::Juggler> juggler;

    // Throws std::runtime_error "no image found in target" when no child of the target is an image.
    ParticleRenderer(const std::string& behaviourName, const std::shared_ptr<display::DisplayObjectContainer>& target,
                     bool trackPosition = false);
    ~ParticleRenderer() override;

    // Whether the emitter follows the placeholder on every frame.
    bool trackTargetPosition = false;

    // Joins the juggler and starts emitting, unless already running.
    void play(double duration = IParticleSystem::FOREVER);
    // Joins the juggler again while the system still emits.
    void resume();
    // Leaves the juggler; the particles stand still.
    void pause();
    // Stops emitting; the renderer leaves the juggler once the system completes.
    void stop(bool clear = false);
    bool isPlaying() const { return onJuggler_; }

    // Moves the emitter to the placeholder's centre, when both are on the stage.
    void updateEmitterPosition();
    void advanceTime(double time);
    void dispose() override;

    const std::shared_ptr<IParticleSystem>& system() const { return system_; }
    const display::Point& zeroPoint() const { return zero_; }

private:
    struct Entry;
    void joinJuggler();
    void leaveJuggler();

    std::shared_ptr<IParticleSystem> system_;
    std::weak_ptr<display::DisplayObjectContainer> target_;
    display::Point zero_;
    std::shared_ptr<Entry> entry_;
    runtime::ListenerId completeListener_ = 0;
    bool onJuggler_ = false;
    bool disposed_ = false;
};

}  // namespace game
