/*
 * Each update walks the target's children and compares their alpha with two maps keyed by child
 * name: one holds the current renderer, the other marks renderers already told to stop. A stopped
 * renderer stays in both maps until its name fades in again. Auto tracking hangs a small entry on
 * the particle renderers' shared juggler, which calls back into the update.
 */
#include "graphics/particles/ParticlesLookup.h"

#include "core/logger/Log.h"

namespace game {

struct ParticlesLookup::Entry : runtime::IAnimatable {
    explicit Entry(ParticlesLookup* l) : lookup(l) {}
    void advanceTime(double seconds) override {
        if (lookup) lookup->advanceTime(seconds);
    }
    ParticlesLookup* lookup;
};

ParticlesLookup::ParticlesLookup(const std::shared_ptr<display::DisplayObjectContainer>& target, std::string behaviorName,
                                 std::string namePrefix)
    : target_(target), behaviorName_(std::move(behaviorName)), namePrefix_(std::move(namePrefix)),
      entry_(std::make_shared<Entry>(this)) {}

ParticlesLookup::~ParticlesLookup() { destroy(); }

ParticleRenderer* ParticlesLookup::rendererOf(const std::string& childName) const {
    auto it = renderers_.find(childName);
    return it == renderers_.end() ? nullptr : it->second.get();
}

void ParticlesLookup::start(const std::shared_ptr<display::DisplayObject>& child) {
    auto holder = std::dynamic_pointer_cast<display::DisplayObjectContainer>(child);
    std::shared_ptr<ParticleRenderer> renderer;
    // The constructor throws when the holder has no image, so nothing has been stored or added to
    // the display list by then.
    try {
        renderer = std::make_shared<ParticleRenderer>(behaviorName_, holder);
    } catch (const std::exception& e) {
        // Art without the emitter's image loses that effect, not the frame: the
        // lookup runs every frame and would fail the same way each time.
        broken_.insert(child->name());
        Log::e("ParticlesLookup", "no particles \"" + behaviorName_ + "\" on \"" + child->name() + "\": " + e.what());
        return;
    }
    renderers_[child->name()] = renderer;
    holder->addChild(renderer);
    renderer->play();
}

void ParticlesLookup::update() {
    auto target = target_.lock();
    if (!target) return;
    // A snapshot: starting a renderer adds to the child, not to the target, but
    // a renderer's construction must not disturb the walk either way.
    const auto children = target->children();
    for (const auto& child : children) {
        const std::string& name = child->name();
        // The prefix may stand anywhere in the name: with "particles_", both "particles_1" and
        // "left_particles_1" match.
        if (name.find(namePrefix_) == std::string::npos || broken_.count(name)) continue;
        // For alphas 0, 0.5, 0, 0.5 on successive updates: nothing, a start, a stop, then the old
        // renderer is discarded and a new one starts.
        if (child->alpha() > 0.01f) {
            auto stopped = stopped_.find(name);
            if (stopped != stopped_.end()) {
                // This copy keeps the renderer alive once both maps have dropped it, so it can
                // still be taken off its parent.
                std::shared_ptr<ParticleRenderer> old = stopped->second;
                stopped_.erase(stopped);
                renderers_.erase(name);
                old->removeFromParent(true);
                start(child);
            } else if (!renderers_.count(name)) {
                start(child);
            }
        } else if (auto it = renderers_.find(name); it != renderers_.end()) {
            it->second->stop(false);
            stopped_[name] = it->second;
        }
    }
}

void ParticlesLookup::setAutoTracking(bool value) {
    if (value == autoTracking_) return;
    autoTracking_ = value;
    auto j = ParticleRenderer::juggler.lock();
    if (!j) return;
    if (value) j->add(entry_);
    else j->remove(entry_.get());
}

void ParticlesLookup::destroy() {
    if (autoTracking_) setAutoTracking(false);
    // An entry that something else still holds then ticks without touching the lookup.
    entry_->lookup = nullptr;
    for (auto& [name, renderer] : renderers_) renderer->removeFromParent(true);
    renderers_.clear();
    stopped_.clear();
    // With the target gone, a later update returns at once.
    target_.reset();
}

}  // namespace game
