#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace display {
class DisplayObject;
}

namespace game {

class IVictoryCoinsPlate;

// What the top overlay reaches outside the round: sounds, texts, the common
// HUD's coins plate and the win-bonus ad. The hub fills it; every member may
// be missing (no sound, the key as the text, a stand-in plate, no ad).
struct OverlayServices {
    std::function<void(const std::string&)> playSound;
    // Fades the music out for the effect and back in after it.
    std::function<void(const std::string&)> pauseMusicForSound;
    std::function<std::string(const std::string&)> loc;
    bool coinsGame = true;
    bool englishLocale = true;
    IVictoryCoinsPlate* coinsPlate = nullptr;
    // Whether a rewarded video may multiply this reward (the win-bonus ads controller).
    std::function<bool(int32_t totalCoinsReward)> winAdsAvailable;
    // The multiplier the ad offers; no offer at 1 or below.
    double winAdsMultiplier = 0;

    // Puts a container on the screen's overlay, above the level screen and its
    // dialogs; none: the top overlay of the level holds it.
    std::function<void(const std::shared_ptr<display::DisplayObject>&)> placeOnScreenOverlay;

    void sound(const std::string& name) const {
        if (playSound) playSound(name);
    }
    std::string text(const std::string& key) const { return loc ? loc(key) : key; }
};

}  // namespace game
