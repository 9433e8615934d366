/*
 * Builds a clip from a timeline looked up by name in the animation store, with a throwing
 * constructor and a factory that answers null instead.
 */
#include "screen/stage3d/SMovieClip.h"

#include <stdexcept>

#include "screen/graphics/GafStorage.h"

namespace game {

namespace {
// Throws here, before the base clip is constructed, so the base never receives a null timeline.
std::shared_ptr<anim::Timeline> timelineOf(const std::string& name) {
    auto timeline = GafStorage::instance().getTimeline(name);
    if (!timeline) throw std::invalid_argument("no animation timeline " + name);
    return timeline;
}
}  // namespace

SMovieClip::SMovieClip(const std::string& gafTimelineName, bool addToJuggler)
    : anim::MovieClip(timelineOf(gafTimelineName), -1, addToJuggler) {}

std::shared_ptr<SMovieClip> SMovieClip::create(const std::string& gafTimelineName, bool addToJuggler) {
    try {
        return std::make_shared<SMovieClip>(gafTimelineName, addToJuggler);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace game
