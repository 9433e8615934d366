#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/configuration/CommonConfig.h"
#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

// What the offline emulator asks of the rest of the game. Each member may be
// left empty; the emulator then takes the stand-in named beside it, which is
// what a game without that subsystem would see.
struct EmulatorEnvironment {
    // The tutorial: whether a level is played as a tutorial level (stand-in:
    // none is), and whether the second tutorial level is passed (stand-in: yes).
    std::function<bool(const LevelId&)> hasActiveLearning;
    std::function<bool()> isSecondLevelPassed;
    // The install-attribution id of the device (stand-in: empty).
    std::function<std::string()> appsFlyerUID;
    // The level the player plays next (stand-in: island 1, level 1).
    std::function<LevelId()> playerCurrentLevel;
    // The app store's details of product codes: calls back once with an object
    // whose `details` maps each code to its price and texts, or with null when
    // the store cannot tell (stand-in: null at once).
    std::function<void(const std::vector<std::string>& codes, std::function<void(const runtime::Json&)> callback)>
        loadProductDetails;
    // Runs the call when the network is up, else after the player retried
    // with a connection (stand-in: at once).
    std::function<void(std::function<void()> call)> alertNoInternet;
    // The store gives prices in micros (Android).
    bool androidStore = false;
    // Debug builds answer the cheat commands (the build configuration's type).
    bool debugBuild = CommonConfig::isDebug();

    bool learning(const LevelId& id) const { return hasActiveLearning ? hasActiveLearning(id) : false; }
    bool secondLevelPassed() const { return isSecondLevelPassed ? isSecondLevelPassed() : true; }
    std::string attributionId() const { return appsFlyerUID ? appsFlyerUID() : std::string(); }
    LevelId currentLevel() const { return playerCurrentLevel ? playerCurrentLevel() : LevelId(1, 1); }
    void whenOnline(std::function<void()> call) const {
        if (alertNoInternet)
            alertNoInternet(std::move(call));
        else if (call)
            call();
    }
};

}  // namespace game
