#include "app/RemoteLogsShell.h"

#include "app/GlobalTimer.h"
#include "screen/layers/IDialog.h"
#include "screen/layers/ILayer.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/layer/GameLayer.h"
#include "map/MainLayer.h"
#include "core/notifications/AppNotifications.h"
#include "player/Player.h"

namespace game {

namespace {
std::string textOf(const runtime::Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }
}  // namespace

RemoteLogsShell::RemoteLogsShell(Hooks hooks) : hooks_(std::move(hooks)) {
    RemoteLogsTracker::Environment env;
    env.host = hooks_.host;
    env.version = hooks_.version;
    env.launchParameters = hooks_.launchParameters;
    env.send = hooks_.send;
    if (hooks_.timer) env.schedule = scheduleOn(*hooks_.timer);
    env.player = [player = hooks_.player]() -> std::optional<RemoteLogsTracker::PlayerSummary> {
        Player* p = player ? player() : nullptr;
        if (!p) return std::nullopt;
        return summaryOf(*p);
    };
    env.levelResName = [](const LevelId& levelId) { return GameBackgroundDataStorage::levelResName(levelId); };
    RemoteLogsTracker::install(std::move(env));

    NotificationCenter::addObserver(LayerManagerNotifications::LAYER_SHOWN, *this, "onLayerShown");
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDDEN, *this, "onDialogsHidden");
    NotificationCenter::addObserver(MainLayerNotifications::MAP_LISTED, *this, "onMapListed");
}

RemoteLogsShell::~RemoteLogsShell() {
    NotificationCenter::removeObserverForAllNotifications(this);
    // Before the frame scheduler goes: the tracker's timers are cancelled on it.
    RemoteLogsTracker::reset();
}

NotificationHandler RemoteLogsShell::notificationHandler(std::string_view method) {
    static const NotificationHandlers<RemoteLogsShell> handlers{
        {"onLayerShown", LayerManagerNotifications::LAYER_SHOWN, &RemoteLogsShell::onLayerShown},
        {"onDialogShown", LayerManagerNotifications::DIALOG_SHOWN, &RemoteLogsShell::onDialogShown},
        {"onDialogsHidden", LayerManagerNotifications::DIALOGS_HIDDEN, &RemoteLogsShell::onLayerShown},
        {"onMapListed", &RemoteLogsShell::onMapListed}};
    return handlers.bind(*this, method);
}

RemoteLogsTracker::Schedule RemoteLogsShell::scheduleOn(GlobalTimer& timer) {
    return [&timer](std::function<void()> task, int64_t periodMs) -> RemoteLogsTracker::Cancel {
        GlobalTimer::Func func = timer.schedule(GlobalTimer::makeFunc(std::move(task)), periodMs, periodMs);
        return [&timer, func] { timer.unschedule(func); };
    };
}

RemoteLogsTracker::PlayerSummary RemoteLogsShell::summaryOf(Player& player) {
    RemoteLogsTracker::PlayerSummary summary;
    summary.locale = textOf(player.socialField("locale"));
    summary.currency = textOf(player.socialField("currency"));
    if (player.appFriendsGot()) summary.appFriends = player.appFriends().size();
    if (player.allFriendsGot()) summary.allFriends = player.allFriends().size();
    summary.currentIsland = player.progress().currentLevel().island();
    return summary;
}

void RemoteLogsShell::layerPlace(const ILayer* layer) {
    if (const auto* map = dynamic_cast<const MainLayer*>(layer)) {
        RemoteLogsTracker::onMainLayerShown(map->shownIsland());
        return;
    }
    if (dynamic_cast<const GameLayer*>(layer)) {
        if (auto round = GameBackgroundDataStorage::current()) {
            RemoteLogsTracker::onGameLayerShown(round->levelId);
            return;
        }
    }
    RemoteLogsTracker::resetFPSTracking();
}

// Also when the last dialog has gone: the layer under it is the place again.
void RemoteLogsShell::onLayerShown(const std::shared_ptr<ILayer>& layer) { layerPlace(layer.get()); }

void RemoteLogsShell::onDialogShown(const DialogShownData& shown) {
    if (shown.dialog) RemoteLogsTracker::onDialogShown(*shown.dialog);
}

void RemoteLogsShell::onMapListed() {
    // The swipe lands on another island: its place starts when the map is what
    // the player sees; a swipe under a dialog or another layer ends the place.
    const auto layer = hooks_.currentLayer ? hooks_.currentLayer() : nullptr;
    const bool seen = dynamic_cast<const MainLayer*>(layer.get()) && !(hooks_.dialogOpen && hooks_.dialogOpen());
    if (seen)
        layerPlace(layer.get());
    else if (!dynamic_cast<const MainLayer*>(layer.get()))
        RemoteLogsTracker::resetFPSTracking();
}

}  // namespace game
