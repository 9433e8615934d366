#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>

#include "display/DisplayObjectContainer.h"
#include "graphics/particles/ParticleRenderer.h"
#include "runtime/Juggler.h"

namespace game {

// Starts and stops particle renderers on the children of a clip whose names
// carry a prefix, by their alpha, which the clip's animation sets frame by
// frame: a placeholder faded in (above 0.01) emits, faded out stops emitting
// and its particles die out; faded in again, a fresh renderer starts.
// Children that share a name share one renderer entry.
class ParticlesLookup {
public:
    ParticlesLookup(const std::shared_ptr<display::DisplayObjectContainer>& target, std::string behaviorName,
                    std::string namePrefix = "particles_");
    ~ParticlesLookup();
    ParticlesLookup(const ParticlesLookup&) = delete;
    ParticlesLookup& operator=(const ParticlesLookup&) = delete;

    // Checks each child of the target once.
    void update();
    // On: `update` runs on every frame of the juggler.
    bool autoTracking() const { return autoTracking_; }
    void setAutoTracking(bool value);
    void advanceTime(double) { update(); }
    void destroy();

    ParticleRenderer* rendererOf(const std::string& childName) const;
    bool isStopped(const std::string& childName) const { return stopped_.count(childName) != 0; }

private:
    struct Entry;
    void start(const std::shared_ptr<display::DisplayObject>& child);

    std::weak_ptr<display::DisplayObjectContainer> target_;
    std::string behaviorName_, namePrefix_;
    bool autoTracking_ = false;
    std::map<std::string, std::shared_ptr<ParticleRenderer>> renderers_;
    std::map<std::string, std::shared_ptr<ParticleRenderer>> stopped_;
    // Holders whose emitter could not be made (no image, unknown behaviour): said once, then left alone.
    std::set<std::string> broken_;
    std::shared_ptr<Entry> entry_;
};

}  // namespace game
