/*
 * Replaces a target's image with a particle effect that emits the same texture from the image's
 * centre. play() and resume() put an entry on the juggler, its ticks advance the system, and the
 * system's "complete" event takes the entry off again. onJuggler_ tracks that membership, and
 * dispose() ends it for good.
 */
#include "graphics/particles/ParticleRenderer.h"

#include <stdexcept>

#include "display/Mesh.h"

namespace game {

// The juggler's handle on a renderer; it never keeps the renderer alive.
struct ParticleRenderer::Entry : runtime::IAnimatable {
    explicit Entry(ParticleRenderer* r) : renderer(r) {}
    void advanceTime(double seconds) override {
        if (renderer) renderer->advanceTime(seconds);
    }
    // Cleared by the renderer's destructor, so a tick that still reaches the entry does nothing.
    ParticleRenderer* renderer;
};

ParticleRenderer::ParticleRenderer(const std::string& behaviourName,
                                   const std::shared_ptr<display::DisplayObjectContainer>& target, bool trackPosition)
    : trackTargetPosition(trackPosition), target_(target), entry_(std::make_shared<Entry>(this)) {
    if (!particleProvider) throw std::logic_error("ParticleRenderer: no particle provider set");
    auto factory = particleProvider->getParticleFactory(behaviourName);
    display::Image* image = nullptr;
    if (target) {
        // The children are all hidden, and the first image among them supplies the texture and the
        // emitter's centre.
        for (const auto& child : target->children()) {
            child->setVisible(false);
            if (!image) image = dynamic_cast<display::Image*>(child.get());
        }
    }
    if (!image) throw std::runtime_error("no image found in target");
    // In the target's coordinates: x = 10 with width 40 gives 30.
    zero_ = {image->x() + image->width() / 2, image->y() + image->height() / 2};
    system_ = factory->createParticles(image->texture());
    completeListener_ = system_->addEventListener(IParticleSystem::COMPLETE, [this](runtime::Event&) { leaveJuggler(); });
    addChild(system_->getDisplayObject());
}

ParticleRenderer::~ParticleRenderer() {
    // Cut the link first, since the juggler may still hold a shared pointer to the entry.
    entry_->renderer = nullptr;
    leaveJuggler();
}

void ParticleRenderer::joinJuggler() {
    if (onJuggler_) return;
    if (auto j = juggler.lock()) j->add(entry_);
    onJuggler_ = true;
}

void ParticleRenderer::leaveJuggler() {
    if (!onJuggler_) return;
    if (auto j = juggler.lock()) j->remove(entry_.get());
    onJuggler_ = false;
}

void ParticleRenderer::play(double duration) {
    // A call while the effect is already being advanced is ignored and does not restart it.
    if (onJuggler_ || disposed_) return;
    joinJuggler();
    system_->start(duration);
}

void ParticleRenderer::resume() {
    // A system that is no longer emitting is not put back on the juggler.
    if (onJuggler_ || disposed_ || !system_->isEmitting()) return;
    joinJuggler();
}

void ParticleRenderer::pause() { leaveJuggler(); }

void ParticleRenderer::stop(bool clear) {
    // The entry stays on the juggler here, because particles still in flight need ticks to die and
    // bring "complete".
    if (system_) system_->stop(clear);
}

void ParticleRenderer::updateEmitterPosition() {
    auto target = target_.lock();
    if (!target || !system_) return;
    auto shown = system_->getDisplayObject();
    if (!target->stage() || !shown || !shown->stage()) return;
    // The target and this sprite may sit in different branches, so the point goes through stage
    // coordinates; that is why both must be on the stage.
    const display::Point global = target->localToGlobal(zero_);
    const display::Point local = globalToLocal(global);
    system_->setEmitterX(local.x);
    system_->setEmitterY(local.y);
}

void ParticleRenderer::advanceTime(double time) {
    if (disposed_) return;
    // Moved before the system advances, so this tick's new particles start from the target's
    // present place.
    if (trackTargetPosition) updateEmitterPosition();
    system_->advanceTime(time);
}

void ParticleRenderer::dispose() {
    if (disposed_) return;
    // Set before the teardown, so a nested call to dispose(), play() or advanceTime() returns at
    // once.
    disposed_ = true;
    if (system_) {
        // The listener captures this renderer, so it goes before the system is disposed of.
        system_->removeEventListener(completeListener_);
        leaveJuggler();
        if (auto shown = system_->getDisplayObject()) removeChild(shown.get());
        system_->dispose();
    }
    system_.reset();
    target_.reset();
    display::Sprite::dispose();
}

}  // namespace game
