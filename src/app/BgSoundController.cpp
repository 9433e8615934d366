/*
 * Turns notifications about layers and dialogs into background music and one sound effect. Dialog
 * notifications are observed from construction, layer notifications only from start(), which also
 * plays the map theme first. After that the injected classifier sorts each shown layer, and a flag
 * remembers whether the map theme is the current music.
 */
#include "app/BgSoundController.h"

#include "app/AppSounds.h"
#include "core/logger/Milestone.h"
#include "core/notifications/NotificationCenter.h"

namespace game {

BgSoundController::BgSoundController(AudioEngine& audio, LayerClassifier classify, runtime::IRandomSource& random)
    : audio_(audio), classify_(std::move(classify)), random_(random) {
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDING, *this, "onDialogsHiding");
}

// Unsubscribes from everything, so that no notification reaches a destroyed object.
BgSoundController::~BgSoundController() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler BgSoundController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<BgSoundController> handlers{
        {"onDialogShown", &BgSoundController::onDialogShown},
        {"onDialogsHiding", &BgSoundController::onDialogsHiding},
        {"onLayerShown", LayerManagerNotifications::LAYER_SHOWN, &BgSoundController::onLayerShown}};
    return handlers.bind(*this, method);
}

void BgSoundController::play(const char* theme) {
    // A milestone, so that a run's log tells which music the player hears where.
    milestone(std::string("music: ") + theme);
    audio_.playBGFromPool(theme);
}

void BgSoundController::start() {
    play(AppSounds::MAP_THEME_1);
    mapThemePlaying_ = true;
    NotificationCenter::addObserver(LayerManagerNotifications::LAYER_SHOWN, *this, "onLayerShown");
}

void BgSoundController::onDialogsHiding() { audio_.playSFXFromPool(AppSounds::DIALOG_HIDING_SFX); }

// Going from map to map leaves the theme running; map, game, map starts it again, since the game
// case clears the flag. Without a classifier each layer counts as Other.
void BgSoundController::onLayerShown(const std::shared_ptr<ILayer>& layer) {
    switch (classify_ ? classify_(layer) : LayerKind::Other) {
        case LayerKind::Map:
            if (!mapThemePlaying_) {
                play(AppSounds::MAP_THEME_1);
                mapThemePlaying_ = true;
            }
            break;
        case LayerKind::Game: {
            static const char* themes[] = {AppSounds::GAME_THEME_1, AppSounds::GAME_THEME_2, AppSounds::GAME_THEME_3};
            // Drawn anew for every game layer, so the same theme can come twice running. The bound
            // must match the array's length.
            play(themes[random_.below(3)]);
            mapThemePlaying_ = false;
            break;
        }
        case LayerKind::Other:
            break;
    }
}

}  // namespace game
