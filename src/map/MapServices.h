#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/LevelId.h"
#include "model/LevelStars.h"
#include "runtime/EventDispatcher.h"

namespace game {

class IBGLoadingController;
class ImageLoader;
class PlayerProgress;
class PreviewTextureProvider;

// What the map asks of the services above it (the hub owns them): the player's
// progress, the totem level, the background download and its dialog, the
// device, sounds and the loading of island backgrounds. The hub installs one
// for the run; tests install their own. Every member may be left empty: the
// map then takes the plain answer (no totem, download complete, no sound,
// resources ready at once).
struct MapServices {
    PlayerProgress* progress = nullptr;
    // The totem: its level when the server named one, the least running number
    // of the current level from which it shows, and the once-a-run appear flag.
    std::function<std::optional<LevelId>()> totemLevel;
    std::function<uint32_t()> minTotemAvailableLevel;
    bool totemAnimationShown = false;
    // The background download ("notAllowed", "loading", "paused", "complete");
    // none counts as complete.
    IBGLoadingController* bgLoading = nullptr;
    std::function<void()> showBgLoadingDialog;
    std::function<bool()> needToShowDownloadButton;
    // The free coins pack: whether its video can be played now, and what
    // dispatches "change" when that may have changed; none: the button shows.
    std::function<bool()> freeCoinsAvailable;
    runtime::EventDispatcher* freeCoinsChanges = nullptr;
    bool isIPhone = false;
    // The player's photo address (empty: none) and the loader that fetches it;
    // without a loader the player's mark shows the default avatar.
    std::function<std::string()> photoURL;
    ImageLoader* imageLoader = nullptr;
    // A friend's photo address by the friend's social id (empty: none).
    std::function<std::string(const std::string& friendId)> friendPhotoURL;
    std::function<void(const std::string&)> playSound;
    std::function<bool()> socialConnected;
    bool socialEnabled = false;
    // Island backgrounds: loading a named resource (the callback runs when it is
    // ready), building its atlases, and releasing it.
    std::function<void(const std::string&, std::function<void()>)> loadResource;
    std::function<void(const std::string&, std::function<void()>)> createAtlas;
    std::function<bool(const std::string&)> cancelResourceLoading;
    std::function<void(const std::string&)> disposeResource;
    // The still pictures islands show while their full background is not there.
    PreviewTextureProvider* islandPreview = nullptr;

    // The installed services; a default one when none is installed.
    static MapServices& instance();
    static void install(MapServices* services);

    // Helpers over the members.
    LevelId currentLevel() const;
    LevelStars levelStars(const LevelId& levelId) const;
    bool bgLoadingComplete() const;
    bool isTotemLevel(const LevelId& levelId) const;
};

}  // namespace game
