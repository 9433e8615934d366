// The hub's progress recovery: the login's recovery point, the question when
// Play is pressed, and the state the server sends back applied like a login.
#include "app/AppProgressRecovery.h"

#include "app/AppFreeCoins.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendViralProxy.h"
#include "configuration/IslandsStorage.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "player/Player.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
const runtime::Json& member(const runtime::Json& data, const char* key) {
    static const runtime::Json none;
    if (!data.is_object()) return none;
    auto it = data.find(key);
    return it == data.end() ? none : *it;
}
}  // namespace

AppProgressRecovery::AppProgressRecovery(Env partEnv) : env_(std::move(partEnv)) {
    ProgressRecoveryController::Env env;
    env.layers = env_.layers;
    env.viral = [this]() -> BackendViralProxy* {
        BackendServer* backend = env_.backend ? env_.backend() : nullptr;
        return backend ? backend->getProxyByClass<BackendViralProxy>() : nullptr;
    };
    env.update = [this](const runtime::Json& state) { applyRecoveredState(state); };
    env.start = [this] { env_.start(); };
    env.current = [this] {
        ProgressRecoveryPoint point;
        if (!env_.player) return point;
        point.userId = env_.player->userId();
        point.coins = env_.player->coinsCount();
        point.progress = IslandsStorage::getLevelOrdinalLevelId(env_.player->progress().currentLevel());
        return point;
    };
    // This build has no intro comics to load: a recovered state needs nothing before the game starts.
    env.updateMap = [this] {
        if (env_.updateMap) env_.updateMap();
    };
    controller_ = std::make_unique<ProgressRecoveryController>(std::move(env));
}

AppProgressRecovery::~AppProgressRecovery() = default;

void AppProgressRecovery::onLogin(const runtime::Json& data) {
    loginBonuses_ = runtime::Json::object();
    for (const char* key : {"bonuses", "bonusCoins"})
        if (data.is_object() && data.contains(key)) loginBonuses_[key] = data[key];
    controller_->addRecoveryPoint(member(data, "recoveryPoint"));
}

void AppProgressRecovery::applyRecoveredState(const runtime::Json& state) {
    runtime::Json applied = state.is_object() ? state : runtime::Json::object();
    // The recovered state carries the player's progress and mail but not the
    // login's bonuses and daily bonus coins: without these the bonus-coins
    // service would be dropped until the next login.
    for (const auto& [key, value] : loginBonuses_.items())
        if (!applied.contains(key)) applied[key] = value;
    env_.updateUserProgress(applied);
    BackendServer* backend = env_.backend ? env_.backend() : nullptr;
    if (env_.freeCoins && backend) env_.freeCoins->onConnectedToBackend(applied, *backend);
}

void AppProgressRecovery::startOrAsk() {
    if (!controller_->hasRecoveryPoint()) {
        env_.start();
        return;
    }
    controller_->ask([this] {
        // A choice made, or a recovery done, has started the game already.
        if (env_.started()) return;
        // The server did not switch: the player plays on with this device's progress and is told so.
        Log::w("ProgressRecovery", "the saved progress could not be recovered; the game starts with this device's");
        env_.start();
        if (env_.layers)
            env_.layers->showDialog(std::make_shared<AlertDialog>(loc("error_title"), loc("recover_progress_failed")), true);
    });
}

}  // namespace game
