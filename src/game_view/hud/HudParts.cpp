/*
 * Makes the HUD's decorative particle renderers and turns a failed construction into null, so
 * callers test the pointer before adding it to a clip.
 */
#include "game_view/hud/HudParts.h"

#include <exception>

#include "core/logger/Log.h"

namespace game {

std::shared_ptr<ParticleRenderer> makeHudParticles(const std::string& behaviour,
                                                   const std::shared_ptr<display::DisplayObjectContainer>& target,
                                                   bool trackPosition) {
    // An unset provider gives null without a log line; the warning is for a throwing constructor.
    if (!ParticleRenderer::particleProvider) return nullptr;
    try {
        return std::make_shared<ParticleRenderer>(behaviour, target, trackPosition);
    } catch (const std::exception& e) {
        Log::w("HUD", "particles " + behaviour + " cannot be made: " + e.what());
        return nullptr;
    }
}

}  // namespace game
