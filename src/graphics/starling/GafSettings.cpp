/*
 * Writes the animation player's global settings for the game, or puts the defaults back, and ties
 * a new mask controller to the player's shared animator.
 */
#include "graphics/starling/GafSettings.h"

#include "anim/Settings.h"

namespace game {

std::unique_ptr<MaskController> GafSettings::configure(anim::IAtlasProvider* globalAtlasProvider) {
    anim::Settings::globalAtlasProvider = globalAtlasProvider;
    anim::Settings::use99alpha = false;
    anim::Settings::useAnimator = true;
    anim::Settings::filtersEnabled = false;
    anim::Settings::frameEventsEnabled = false;
    anim::Settings::playbackEventsEnabled = false;
    anim::Settings::useBitmapFonts = true;
    // The first read of the animator makes it.
    auto controller = std::make_unique<MaskController>(anim::Settings::animator());
    // The settings hold a bare pointer; the returned unique_ptr is the owner.
    anim::Settings::maskController = controller.get();
    return controller;
}

// Clears the controller pointer without deleting the controller, which its owner still has to
// release.
void GafSettings::reset() {
    anim::Settings::globalAtlasProvider = nullptr;
    anim::Settings::use99alpha = false;
    anim::Settings::useAnimator = true;
    anim::Settings::filtersEnabled = true;
    anim::Settings::frameEventsEnabled = true;
    anim::Settings::playbackEventsEnabled = true;
    anim::Settings::useBitmapFonts = true;
    anim::Settings::maskController = nullptr;
}

}  // namespace game
