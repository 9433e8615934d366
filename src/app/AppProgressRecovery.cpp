// The hub's progress recovery: the login's recovery point, the question when
// Play is pressed, and the state the server sends back applied like a login.

#include "app/App.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendViralProxy.h"
#include "configuration/IslandsStorage.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "map/MainLayer.h"
#include "player/Player.h"
#include "screen/layers/LayerManager.h"

namespace game {

void App::createProgressRecovery() {
    ProgressRecoveryController::Env env;
    env.layers = layerManager_.get();
    env.viral = [this]() -> BackendViralProxy* { return backend_ ? backend_->getProxyByClass<BackendViralProxy>() : nullptr; };
    env.update = [this](const runtime::Json& state) { applyRecoveredState(state); };
    env.start = [this] { startup(); };
    env.current = [this] {
        ProgressRecoveryPoint point;
        if (!player_) return point;
        point.userId = player_->userId();
        point.coins = player_->coinsCount();
        point.progress = IslandsStorage::getLevelOrdinalLevelId(player_->progress().currentLevel());
        return point;
    };
    // This build has no intro comics to load: a recovered state needs nothing before the game starts.
    env.updateMap = [this] {
        if (mainLayer_) mainLayer_->updateProgress();
    };
    progressRecovery_ = std::make_unique<ProgressRecoveryController>(std::move(env));
}

void App::applyRecoveredState(const runtime::Json& state) {
    runtime::Json applied = state.is_object() ? state : runtime::Json::object();
    // The recovered state carries the player's progress and mail but not the
    // login's bonuses and daily bonus coins: without these the bonus-coins
    // service would be dropped until the next login.
    for (const auto& [key, value] : loginBonuses_.items())
        if (!applied.contains(key)) applied[key] = value;
    updateUserProgress(applied);
    if (freeCoins_ && backend_) freeCoins_->onConnectedToBackend(applied, *backend_);
}

void App::startOrAskRecovery() {
    if (!progressRecovery_ || !progressRecovery_->hasRecoveryPoint()) {
        startup();
        return;
    }
    progressRecovery_->ask([this] {
        // A choice made, or a recovery done, has started the game already.
        if (state_ == State::Started) return;
        // The server did not switch: the player plays on with this device's progress and is told so.
        Log::w("ProgressRecovery", "the saved progress could not be recovered; the game starts with this device's");
        startup();
        if (layerManager_)
            layerManager_->showDialog(std::make_shared<AlertDialog>(loc("error_title"), loc("recover_progress_failed")), true);
    });
}

}  // namespace game
